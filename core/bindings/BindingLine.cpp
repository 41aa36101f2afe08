#include "core/bindings/BindingLine.h"

#include "core/bindings/Catalogue.h"
#include "core/files/FailureReason.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace bindex {

using namespace Qt::Literals::StringLiterals;

namespace {

// The reader looks at segments 0 to 15, and at segment 16 only as what follows a channel command.
constexpr int HandledSegments = 16;
constexpr int ReadSegments = HandledSegments + 1;

constexpr QLatin1String LoweredMessagePrefix = "commosendmessage "_L1;

enum class Channel { None, Hand, Squad, Radio, Shout, Whisper };

struct TextCommand
{
    QByteArray loweredPrefix; // the channel lower-cased and its space: "teamsay "
    QLatin1String channel;
};

// The catalogue's text channels in its order, which is the order the reader tries them in; no
// segment can pass two of them.
const std::vector<TextCommand> &TextCommands()
{
    static const std::vector<TextCommand> commands = [] {
        std::vector<TextCommand> result;
        for (QLatin1String channel : TextChannels())
            result.push_back({ QByteArray(channel.data(), channel.size()).toLower() + ' ', channel });
        return result;
    }();
    return commands;
}

// Only the space character counts: a tab or any other blank is part of the segment.
QStringView TrimSpaces(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.sliced(begin, end - begin);
}

Channel ChannelOf(const QString &lowered)
{
    if (lowered == "commohand"_L1)
        return Channel::Hand;
    if (lowered == "commosquad"_L1)
        return Channel::Squad;
    if (lowered == "commoradio"_L1)
        return Channel::Radio;
    if (lowered == "commoshout"_L1)
        return Channel::Shout;
    if (lowered == "commowhisper"_L1)
        return Channel::Whisper;
    return Channel::None;
}

QLatin1String ChannelCommand(Channel channel)
{
    switch (channel) {
    case Channel::Hand:
        return HandChannelCommand;
    case Channel::Squad:
        return SquadChannelCommand;
    case Channel::Radio:
        return RadioChannelCommand;
    case Channel::Shout:
        return ShoutChannelCommand;
    case Channel::Whisper:
        return WhisperChannelCommand;
    case Channel::None:
        break;
    }
    return {};
}

// The number of a message command in the reader's form: exactly one space, decimal digits, no
// leading zero. -1 for anything else. Every number the tables know has at most two digits.
int MessageNumber(const QString &lowered)
{
    if (!lowered.startsWith(LoweredMessagePrefix))
        return -1;
    const QStringView digits = QStringView(lowered).sliced(LoweredMessagePrefix.size());
    if (digits.isEmpty() || digits.size() > 2 || digits[0] == u'0')
        return -1;
    int number = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

QLatin1String LabelOfNumber(std::span<const NumberedEntry> table, int number)
{
    for (const NumberedEntry &entry : table) {
        if (entry.number == number)
            return entry.label;
    }
    return {};
}

int NumberOfLabel(std::span<const NumberedEntry> table, const QString &label)
{
    for (const NumberedEntry &entry : table) {
        if (entry.label == label)
            return entry.number;
    }
    return -1;
}

QLatin1String CatalogueEntry(const QString &lowered)
{
    static const QHash<QString, QLatin1String> byLowered = [] {
        QHash<QString, QLatin1String> result;
        for (QLatin1String action : ActionCatalogue())
            result.insert(QString(action).toLower(), action);
        return result;
    }();
    return byLowered.value(lowered);
}

// Lower-casing never makes a text shorter, so a segment longer than every word the reader compares
// with cannot match; skipping those keeps long custom texts cheap. They give "", which matches
// nothing.
QString LoweredIfShort(QStringView segment)
{
    static const qsizetype longest = [] {
        qsizetype result = LoweredMessagePrefix.size() + 2;
        for (QLatin1String action : ActionCatalogue())
            result = std::max(result, action.size());
        return result;
    }();
    return segment.size() <= longest ? segment.toString().toLower() : QString();
}

// Whether the first prefix.size() characters of `text`, lower-cased, equal `prefix`, which is
// lower-case ASCII. Plain ASCII is compared in place; anything else goes through full lower-casing.
bool LoweredStartEquals(QStringView text, QLatin1String prefix)
{
    const QStringView start = text.first(prefix.size());
    for (qsizetype i = 0; i < start.size(); ++i) {
        const char16_t c = start[i].unicode();
        if (c >= 0x80)
            return start.toString().toLower() == prefix;
        const char16_t lowered = (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
        if (lowered != char16_t(prefix[i].unicode()))
            return false;
    }
    return true;
}

QString MessageCommand(int number)
{
    return MessageCommandWord + u' ' + QString::number(number);
}

// A binding line is one line of the file, so each line break of the typed text, whatever its
// form, stands as one space.
QString OnOneLine(QString text)
{
    text.replace("\r\n"_L1, " "_L1);
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

class LineReader
{
public:
    LineReader(const QString &line, bool chkRadioBefore)
    {
        m_fields.chkRadio = chkRadioBefore;
        qsizetype start = 0;
        while (m_count < ReadSegments) {
            const qsizetype bar = line.indexOf(u'|', start);
            if (bar < 0) {
                m_segments[m_count++] = QStringView(line).sliced(start);
                break;
            }
            m_segments[m_count++] = QStringView(line).sliced(start, bar - start);
            start = bar + 1;
        }
    }

    EditorFields read()
    {
        for (int k = 0; k < HandledSegments && k < m_count; ++k) {
            const QStringView segment = TrimSpaces(m_segments[k]);
            if (segment.isEmpty())
                continue;
            const QString lowered = LoweredIfShort(segment);
            const Channel channel = ChannelOf(lowered);
            actionStep(k, lowered, channel);
            textStep(segment);
            if (channel != Channel::None && !channelStep(k, channel))
                break;
        }
        return m_fields;
    }

private:
    void actionStep(int k, const QString &lowered, Channel channel)
    {
        if (k > 0 && channel != Channel::None)
            return;
        if (m_fields.cboActions.isEmpty())
            m_fields.cboActions = CatalogueEntry(lowered);
        else if (m_fields.cboActions2.isEmpty())
            m_fields.cboActions2 = CatalogueEntry(lowered);
    }

    void textStep(QStringView segment)
    {
        for (const TextCommand &command : TextCommands()) {
            const QLatin1String prefix(command.loweredPrefix);
            if (segment.size() > prefix.size() && LoweredStartEquals(segment, prefix)) {
                m_fields.cboText = command.channel;
                m_fields.txtText = segment.sliced(prefix.size()).toString();
                return;
            }
        }
    }

    // False when the line ends with the channel command: loading stops there.
    bool channelStep(int k, Channel channel)
    {
        if (k + 1 >= m_count)
            return false;
        const QString following = LoweredIfShort(TrimSpaces(m_segments[k + 1]));
        const int number = MessageNumber(following);
        switch (channel) {
        case Channel::Hand:
            if (const QLatin1String label = LabelOfNumber(HandSignals(), number); !label.isEmpty()) {
                m_fields.cboHand = label;
                return true;
            }
            break;
        case Channel::Squad:
            if (const QLatin1String label = LabelOfNumber(SquadCommands(), number); !label.isEmpty()) {
                m_fields.cboSquad = label;
                return true;
            }
            break;
        case Channel::Radio:
            m_fields.chkRadio = number == RadioReturnNumber;
            if (voiceMessage(0, number) || number == RadioReturnNumber)
                return true;
            break;
        case Channel::Shout:
            if (voiceMessage(1, number))
                return true;
            break;
        case Channel::Whisper:
            if (voiceMessage(2, number))
                return true;
            break;
        case Channel::None:
            return true;
        }
        placeAction(ChannelCommand(channel));
        return true;
    }

    bool voiceMessage(std::size_t channelIndex, int number)
    {
        const QLatin1String label = LabelOfNumber(VoiceCommands(), number);
        if (label.isEmpty())
            return false;
        m_fields.cboVoice = VoiceChannels()[channelIndex].label;
        m_fields.cboVoice2 = label;
        return true;
    }

    void placeAction(QLatin1String command)
    {
        if (m_fields.cboActions.isEmpty())
            m_fields.cboActions = command;
        else if (m_fields.cboActions2.isEmpty())
            m_fields.cboActions2 = command;
    }

    std::array<QStringView, ReadSegments> m_segments;
    int m_count = 0;
    EditorFields m_fields;
};

} // namespace

std::optional<FieldCheckFailure> CheckEditorFields(const EditorFields &fields, TextEncoding fileEncoding)
{
    if (fields.cboKey.isEmpty())
        return FieldCheckFailure { u"Please select a key to assign these key binds to."_s,
            MessageStyle::Critical, QString() };
    if (fields.cboVoice.isEmpty() && !fields.cboVoice2.isEmpty())
        return FieldCheckFailure { u"Please select a voice command."_s, MessageStyle::Information,
            u"cboVoice"_s };
    if (!fields.cboVoice.isEmpty() && fields.cboVoice2.isEmpty())
        return FieldCheckFailure { u"Please select a voice command."_s, MessageStyle::Information,
            u"cboVoice2"_s };
    if (fields.txtText.isEmpty() && !fields.cboText.isEmpty())
        return FieldCheckFailure { u"Please enter your custom text."_s, MessageStyle::Information,
            u"txtText"_s };
    if (!fields.txtText.isEmpty() && fields.cboText.isEmpty())
        return FieldCheckFailure { u"Please select a custom action."_s, MessageStyle::Information,
            u"cboText"_s };
    if (!fields.cboActions2.isEmpty() && fields.cboActions.isEmpty())
        return FieldCheckFailure { u"Please select action #1 before creating another action."_s,
            MessageStyle::Information, u"cboActions"_s };
    if (!fields.cboText.isEmpty() && fields.txtText.contains(u'|'))
        return FieldCheckFailure { u"Your custom text cannot contain the character |."_s,
            MessageStyle::Information, u"txtText"_s };
    const QString line = ComposeBindingLine(fields);
    if (const QString character = FirstUnstorableCharacter(line, fileEncoding); !character.isEmpty())
        return FieldCheckFailure {
            WithReason(u"Your custom text holds characters that your user.ini cannot store."_s,
                { Failure::CharacterNotStorable, character, EncodingDescription(fileEncoding) }),
            MessageStyle::Information, u"txtText"_s
        };
    if (CodePointCount(line) > MaxBindingLineLength)
        return FieldCheckFailure { BindingTooLongMessage, MessageStyle::Information,
            fields.cboText.isEmpty() ? u"cboActions"_s : u"txtText"_s };
    return std::nullopt;
}

QString ComposeBindingLine(const EditorFields &fields)
{
    QString line;
    line.reserve(128);
    if (!fields.cboActions.isEmpty())
        line = fields.cboActions;
    if (!fields.cboActions2.isEmpty())
        line += u'|' + fields.cboActions2;
    if (const int number = NumberOfLabel(HandSignals(), fields.cboHand); number >= 0)
        line += u'|' + HandChannelCommand + u'|' + MessageCommand(number);
    if (const int number = NumberOfLabel(SquadCommands(), fields.cboSquad); number >= 0)
        line += u'|' + SquadChannelCommand + u'|' + MessageCommand(number);
    for (const VoiceChannel &channel : VoiceChannels()) {
        if (channel.label == fields.cboVoice)
            line += u'|' + channel.command;
    }
    if (const int number = NumberOfLabel(VoiceCommands(), fields.cboVoice2); number >= 0) {
        line += u'|' + MessageCommand(number);
        if (fields.chkRadio)
            line += u'|' + RadioChannelCommand + u'|' + MessageCommand(RadioReturnNumber);
    }
    if (!fields.cboText.isEmpty() && !fields.txtText.isEmpty())
        line += u'|' + fields.cboText + u' ' + OnOneLine(fields.txtText);
    return line;
}

EditorFields ReadBindingLine(const QString &line, bool chkRadioBefore)
{
    return LineReader(line, chkRadioBefore).read();
}

namespace {

// A segment as placing compares it: blanks at its ends gone, each run of blanks inside it one
// space, lower case. Empty for a segment of blanks; nullopt as soon as it is longer than `longest`,
// which spares lower-casing a long segment that can match nothing (lower-casing never makes a text
// shorter).
std::optional<QString> ComparedSegment(QStringView segment, qsizetype longest)
{
    QString compared;
    compared.reserve(std::min(segment.size(), longest));
    bool blank = false;
    for (const QChar c : segment) {
        if (c == u' ' || c == u'\t') {
            blank = true;
            continue;
        }
        const bool space = blank && !compared.isEmpty();
        if (compared.size() + (space ? 2 : 1) > longest)
            return std::nullopt;
        if (space)
            compared += u' ';
        blank = false;
        compared += c;
    }
    return compared.toLower();
}

} // namespace

QStringList KeptSegments(const QString &storedLine, const EditorFields &loaded)
{
    const QString composed = ComposeBindingLine(loaded);
    QStringList unplaced;
    qsizetype longest = 0;
    for (const QStringView segment : QStringView(composed).split(u'|')) {
        if (QString compared = *ComparedSegment(segment, segment.size()); !compared.isEmpty()) {
            longest = std::max(longest, compared.size());
            unplaced.append(std::move(compared));
        }
    }
    // Matched from the end: of two hand signals, texts or radio groups the later is the one
    // loaded, and a kept group then keeps its command and message together. Equal actions are
    // equal text, so for them the side makes no difference.
    const QList<QStringView> segments = QStringView(storedLine).split(u'|');
    QStringList kept;
    for (qsizetype i = segments.size() - 1; i >= 0; --i) {
        const std::optional<QString> compared = ComparedSegment(segments[i], longest);
        if (compared && compared->isEmpty())
            continue;
        if (const qsizetype at = compared ? unplaced.indexOf(*compared) : -1; at >= 0)
            unplaced.removeAt(at);
        else
            kept.append(segments[i].toString());
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

QString LineWithKeptSegments(const QString &composedLine, const QStringList &kept)
{
    const QString tail = kept.join(u'|');
    return composedLine.isEmpty() ? tail : composedLine + u'|' + tail;
}

bool KeptSegmentsFit(const QString &composedLine, const QStringList &kept)
{
    // A character takes at most two UTF-16 units, so a line of more than twice the limit in units
    // cannot fit, and is not built.
    constexpr qsizetype mostUnits = 2 * qsizetype(MaxBindingLineLength);
    qsizetype units = composedLine.size();
    for (const QString &segment : kept) {
        units += 1 + segment.size();
        if (units > mostUnits)
            return false;
    }
    return CodePointCount(LineWithKeptSegments(composedLine, kept)) <= MaxBindingLineLength;
}

namespace {

// A kept segment as a line of a question: cut when it is long, and every character that would
// start another line or means nothing on screen (a control character, a line or paragraph
// separator) shown as a space.
QString ShownSegment(const QString &segment)
{
    const QStringView shown = FirstCodePoints(segment, ShownSegmentLength);
    QString line = shown.toString();
    for (QChar &c : line) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            c = u' ';
    }
    if (shown.size() < segment.size())
        line += "..."_L1;
    return line;
}

// "The binding of <key> also holds commands that the lists cannot show:", then the first kept
// segments one a line, and "... and <n> more" for the others.
QString KeptSegmentsIntroduction(const QString &keyName, const QStringList &kept)
{
    QString text = u"The binding of "_s + keyName + u" also holds commands that the lists cannot show:"_s;
    const qsizetype shown = std::min(kept.size(), qsizetype(ShownKeptSegments));
    for (qsizetype i = 0; i < shown; ++i)
        text += "\r\n"_L1 + ShownSegment(kept[i]);
    if (kept.size() > shown)
        text += u"\r\n... and "_s + QString::number(kept.size() - shown) + u" more"_s;
    return text;
}

} // namespace

QString KeepSegmentsQuestion(const QString &keyName, const QStringList &kept)
{
    return KeptSegmentsIntroduction(keyName, kept) + u"\r\nKeep them at the end of the new binding?"_s;
}

QString CannotKeepSegmentsQuestion(const QString &keyName, const QStringList &kept)
{
    return KeptSegmentsIntroduction(keyName, kept)
        + u"\r\nThey cannot be kept: with them the binding would be longer than "_s
        + QString::number(MaxBindingLineLength) + u" characters.\r\nSave the new binding without them?"_s;
}

QString EntryNotInListMessage(const QString &text, const QString &list)
{
    return QStringLiteral("Error: %1\r\nDescription: \"%2\" is not an entry of %3")
        .arg(EntryNotInListError)
        .arg(text, list);
}

} // namespace bindex
