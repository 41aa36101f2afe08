// Binding lines come from user.ini, which the game, other tools and people edit. Three properties:
// reading any text yields only entries of the editor's lists; the segments kept beside what was
// read are segments of the line, in its order; and a
// line composed from fields the editor accepts reads back as those fields.

#include "CatalogueOracle.h"

#include "core/bindings/BindingLine.h"
#include "core/bindings/Catalogue.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace bindex;

namespace {

[[noreturn]] void Fail(const char *what, const QString &line)
{
    std::fprintf(stderr, "%s\nline: %s\n", what, line.toUtf8().constData());
    std::abort();
}

void CheckRead(const QString &line, bool radioBefore)
{
    const EditorFields fields = ReadBindingLine(line, radioBefore);
    auto entryOrEmpty = [](const QString &text, auto isEntry) { return text.isEmpty() || isEntry(text); };
    if (!fields.cboKey.isEmpty())
        Fail("the reader set the key", line);
    if (!entryOrEmpty(fields.cboActions, [](const QString &t) { return InList(ActionCatalogue(), t); })
        || !entryOrEmpty(fields.cboActions2, [](const QString &t) { return InList(ActionCatalogue(), t); }))
        Fail("an action that is not in the catalogue", line);
    if (fields.cboActions.isEmpty() && !fields.cboActions2.isEmpty())
        Fail("action #2 without action #1", line);
    if (!entryOrEmpty(fields.cboHand, [](const QString &t) { return InTable(HandSignals(), t); }))
        Fail("a hand signal that is not in its table", line);
    if (!entryOrEmpty(fields.cboSquad, [](const QString &t) { return InTable(SquadCommands(), t); }))
        Fail("a squad command that is not in its table", line);
    if (!entryOrEmpty(fields.cboVoice, IsVoiceChannel)
        || !entryOrEmpty(fields.cboVoice2, [](const QString &t) { return InTable(VoiceCommands(), t); })
        || fields.cboVoice.isEmpty() != fields.cboVoice2.isEmpty())
        Fail("a voice message that is not one of the lists", line);
    if (!entryOrEmpty(fields.cboText, [](const QString &t) { return InList(TextChannels(), t); })
        || fields.cboText.isEmpty() != fields.txtText.isEmpty())
        Fail("a text channel that is not in its list, or text without one", line);
    if (fields.txtText.contains(u'|') || fields.txtText.endsWith(u' '))
        Fail("custom text that holds a separator or ends in a space", line);
    if (fields.chkRadio != radioBefore && !line.toLower().contains(QLatin1String("commoradio")))
        Fail("the radio box changed without a radio group", line);

    // Kept segments are segments of the line as stored, in its order.
    const QStringList kept = KeptSegments(line, fields);
    const QList<QStringView> segments = QStringView(line).split(u'|');
    qsizetype at = 0;
    for (const QString &segment : kept) {
        while (at < segments.size() && segments[at] != segment)
            ++at;
        if (at == segments.size())
            Fail("a kept segment that is not a segment of the line, in order", line);
        ++at;
    }
}

QString Pick(FuzzedDataProvider &data, std::span<const QLatin1String> list)
{
    const std::size_t index = data.ConsumeIntegralInRange<std::size_t>(0, list.size());
    return index == 0 ? QString() : QString(list[index - 1]);
}

QString Pick(FuzzedDataProvider &data, std::span<const NumberedEntry> table)
{
    const std::size_t index = data.ConsumeIntegralInRange<std::size_t>(0, table.size());
    return index == 0 ? QString() : QString(table[index - 1].label);
}

QString PickChannel(FuzzedDataProvider &data)
{
    const auto channels = VoiceChannels();
    const std::size_t index = data.ConsumeIntegralInRange<std::size_t>(0, channels.size());
    return index == 0 ? QString() : QString(channels[index - 1].label);
}

void CheckRoundTrip(FuzzedDataProvider &data)
{
    EditorFields fields;
    fields.cboKey = QStringLiteral("F");
    fields.cboActions = Pick(data, ActionCatalogue());
    fields.cboActions2 = Pick(data, ActionCatalogue());
    fields.cboHand = Pick(data, HandSignals());
    fields.cboSquad = Pick(data, SquadCommands());
    fields.cboVoice = PickChannel(data);
    fields.cboVoice2 = Pick(data, VoiceCommands());
    fields.chkRadio = data.ConsumeBool();
    fields.cboText = Pick(data, TextChannels());
    const std::string text = data.ConsumeRandomLengthString(300);
    fields.txtText = QString::fromUtf8(text.data(), qsizetype(text.size()));

    const QString line = ComposeBindingLine(fields);
    if (line.contains(u'\r') || line.contains(u'\n'))
        Fail("a composed line with a line break", line);

    const bool accepted = !CheckEditorFields(fields, TextEncoding::EightBit)
        && !IsChannelCommand(fields.cboActions) && !IsChannelCommand(fields.cboActions2)
        && (!fields.chkRadio || !fields.cboVoice2.isEmpty()) && !fields.txtText.contains(u'|')
        && !fields.txtText.contains(u'\r') && !fields.txtText.contains(u'\n')
        && !fields.txtText.endsWith(u' ');
    if (!accepted)
        return;
    EditorFields expected = fields;
    expected.cboKey.clear();
    if (!(ReadBindingLine(line, false) == expected))
        Fail("the composed line does not read back as its fields", line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const char *chars = reinterpret_cast<const char *>(bytes);
    const auto length = qsizetype(size);
    const bool radioBefore = size > 0 && (bytes[0] & 1);
    CheckRead(QString::fromUtf8(chars, length), radioBefore);
    CheckRead(QString::fromLatin1(chars, length), !radioBefore);

    FuzzedDataProvider data(bytes, size);
    CheckRoundTrip(data);
    return 0;
}
