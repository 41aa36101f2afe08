#include "core/files/mINIFile.h"

#include "core/files/ByteScan.h"
#include "core/files/EditFile.h"
#include "core/files/FailureReason.h"
#include "core/files/NameTable.h"
#include "core/files/TextEncoding.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <cstring>
#include <forward_list>
#include <optional>
#include <type_traits>
#include <vector>

// The format, as the game and the Windows profile services read it. Where the two readers differ,
// the rules below put a value where both find it, and follow the profile service where a file
// only it and we would read differently (the game writes neither kind):
// - the profile service's rules: a header's name ends at the first "]" of its line, names and
//   values are trimmed of blanks and a value of one pair of quotes, a value ends before a NUL, a
//   repeated section or entry is hidden by the first;
// - the game's own reader takes a header to be a line that starts with "[" and ends with "]" and
//   trims nothing; lines that only it and the service read apart (vertical tab, form feed or
//   Ctrl-Z beside a name, a "[" line without "]") are not found in the same place by both, and
//   saves never make such a line.
// - a section header is a line whose first non-blank character is "[", up to the first "]" on that
//   line; a "[" line without "]" is neither a header nor an entry;
// - only lines inside a section are entries; an entry line holds "=" and does not start with ";"
//   (a comment) or "["; its name is what stands before the first "=", its value what follows;
// - blanks are spaces and tabs; CR LF, LF and a lone CR all end a line;
// - a UTF-8 byte-order mark at the very start belongs to no line;
// - a UTF-16 file is scanned as the UTF-8 bytes of its text and written back as UTF-16.
// Reading and writing share the same scanner, so a write always replaces the entry a read finds.
// The fast searches and the name tables they rely on are in ByteScan and NameTable, the encodings
// in TextEncoding.

namespace bindex {

namespace {

using Bytes = QByteArrayView;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsBreak(char c)
{
    return c == '\r' || c == '\n';
}

Bytes Trimmed(Bytes b)
{
    qsizetype s = 0;
    qsizetype e = b.size();
    while (s < e && IsBlank(b[s]))
        ++s;
    while (e > s && IsBlank(b[e - 1]))
        --e;
    return b.sliced(s, e - s);
}

bool HasBom(Bytes b)
{
    return b.size() >= 3 && uchar(b[0]) == 0xEF && uchar(b[1]) == 0xBB && uchar(b[2]) == 0xBF;
}

// A profile's bytes as the scanner sees them, and the encoding of their text. ASCII, almost all of
// a user.ini, means the same in every encoding, so the whole file is looked at for its encoding
// only when a name or value beyond ASCII needs it: a refresh of an ASCII profile never does.
class ProfileText
{
public:
    explicit ProfileText(QByteArray fileBytes)
        : m_utf16(Utf16ByMark(fileBytes))
    {
        if (!m_utf16) {
            m_bytes = std::move(fileBytes);
            return;
        }
        bool wellFormed = false;
        m_bytes = DecodeText(Bytes(fileBytes).sliced(Utf16MarkSize), *m_utf16, &wellFormed).toUtf8();
        m_encoding = TextEncoding::Utf8;
        m_writable = wellFormed;
    }
    ProfileText(const ProfileText &) = delete;
    ProfileText &operator=(const ProfileText &) = delete;

    QByteArray &bytes() { return m_bytes; }
    const QByteArray &bytes() const { return m_bytes; }

    // The encoding of bytes(): UTF-8 for a UTF-16 file.
    TextEncoding encoding() const
    {
        if (!m_encoding)
            m_encoding = EightBitOrUtf8(m_bytes);
        return *m_encoding;
    }

    // False when the file's bytes are no whole UTF-16 text: its text could not be written back.
    bool writable() const { return m_writable; }

    // From now on UTF-8, whatever the file was.
    void becomeUtf8()
    {
        if (encoding() == TextEncoding::EightBit && !IsAscii(m_bytes))
            m_bytes = DecodeText(m_bytes, TextEncoding::EightBit).toUtf8();
        m_encoding = TextEncoding::Utf8;
        m_utf16.reset();
    }

    // bytes() in the file's own form.
    QByteArray fileBytes() const
    {
        if (!m_utf16)
            return m_bytes;
        QByteArray bytes = *m_utf16 == TextEncoding::Utf16LittleEndian ? QByteArrayLiteral("\xFF\xFE")
                                                                       : QByteArrayLiteral("\xFE\xFF");
        bytes += *EncodeText(QString::fromUtf8(m_bytes), *m_utf16);
        return bytes;
    }

    // A value's text. A cut one has at most MaxIniValueLength characters, counted as code
    // points, so a surrogate pair is never split. Either ends before a NUL character: the
    // profile service hands values out as C strings, and so does the game's own reader.
    QString text(Bytes value, bool cut) const
    {
        if (const void *nul = std::memchr(value.data(), '\0', size_t(value.size())))
            value = value.first(static_cast<const char *>(nul) - value.data());
        if (IsAscii(value))
            return QString::fromLatin1(
                cut ? value.first(std::min(value.size(), qsizetype(MaxIniValueLength))) : value);
        // No encoding takes more than four bytes for a character.
        if (cut)
            value = value.first(std::min(value.size(), qsizetype(4 * MaxIniValueLength)));
        QString text = DecodeText(value, encoding());
        if (cut)
            text.truncate(FirstCodePoints(text, MaxIniValueLength).size());
        return text;
    }

private:
    QByteArray m_bytes;
    std::optional<TextEncoding> m_utf16;
    mutable std::optional<TextEncoding> m_encoding;
    bool m_writable = true;
};

struct Header
{
    qsizetype lineStart; // first byte of the header's line
    qsizetype lineEnd; // its line break, or the end of the file
    Bytes name; // trimmed, as in the file
};

// The next section header whose "[" is at or after `from`. A "[" starts a header only when
// nothing but blanks stands between it and the start of its line.
std::optional<Header> NextHeader(Bytes bytes, qsizetype from)
{
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    const qsizetype bodyStart = HasBom(bytes) ? 3 : 0;
    while (from < size) {
        const qsizetype open = FindAtLineStart(bytes, from, bodyStart, '[');
        if (open >= size)
            return std::nullopt;
        from = open + 1;
        qsizetype start = open;
        while (start > bodyStart && IsBlank(data[start - 1]))
            --start;
        if (start > bodyStart && !IsBreak(data[start - 1]))
            continue;
        qsizetype i = FindFirstOf(data, open + 1, size, ']', '\r', '\n');
        if (i >= size || data[i] != ']') {
            from = i;
            continue;
        }
        const Bytes name = Trimmed(bytes.sliced(open + 1, i - open - 1));
        while (i < size && !IsBreak(data[i]))
            ++i;
        return Header { start, i, name };
    }
    return std::nullopt;
}

struct SectionRange
{
    Header header;
    qsizetype end; // start of the next header's line, or the end of the file
};

struct Entry
{
    qsizetype lineEnd; // the entry's line break, or the end of its section
    qsizetype valueStart; // first byte after "=" and the blanks that follow it
    Bytes name; // trimmed
    Bytes value; // trimmed, one pair of matching quotes taken off
};

// Calls `visit(entry)` for every entry line of `section`, in order, until it returns false.
template <typename Visit> void ScanEntries(Bytes bytes, const SectionRange &section, Visit visit)
{
    const char *data = bytes.data();
    const qsizetype end = section.end;
    LineBreaks breaks(bytes.first(end));
    qsizetype pos = section.header.lineEnd;
    while (pos < end) {
        const qsizetype lineEnd = breaks.next(pos);
        qsizetype s = pos;
        pos = breaks.after(lineEnd);
        while (s < lineEnd && IsBlank(data[s]))
            ++s;
        if (s == lineEnd || data[s] == ';' || data[s] == '[')
            continue;
        const qsizetype eqPos = FindFirstOf(data, s, lineEnd, '=', '=', '=');
        if (eqPos == lineEnd)
            continue;
        qsizetype valueStart = eqPos + 1;
        while (valueStart < lineEnd && IsBlank(data[valueStart]))
            ++valueStart;
        Bytes value = Trimmed(bytes.sliced(valueStart, lineEnd - valueStart));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
            && value.back() == value.front())
            value = value.sliced(1, value.size() - 2);
        if (!visit(Entry { lineEnd, valueStart, Trimmed(bytes.sliced(s, eqPos - s)), value }))
            return;
    }
}

// A name asked for, as trimmed bytes in the profile's encoding. ASCII names, which is all the
// program asks for, are converted without allocating and without asking for the encoding; Latin-1
// and UTF-8 ones are not even copied. A name the profile's encoding cannot hold names nothing.
class NameQuery
{
public:
    NameQuery(QAnyStringView name, const ProfileText &profile)
    {
        if (name.visit([this](auto text) { return takeAscii(text); }))
            return;
        const QString text = name.toString();
        if (text.contains(QChar(u'\0')))
            return;
        if (std::optional<QByteArray> encoded = EncodeText(text, profile.encoding())) {
            m_owned = std::move(*encoded);
            m_bytes = Trimmed(m_owned);
            m_storable = true;
        }
    }
    NameQuery(const NameQuery &) = delete;
    NameQuery &operator=(const NameQuery &) = delete;

    Bytes bytes() const { return m_bytes; }
    // Empty, or not in the profile's encoding: found nowhere, written nowhere.
    bool isEmpty() const { return !m_storable || m_bytes.isEmpty(); }
    bool storable() const { return m_storable; }

private:
    bool takeAscii(QStringView text)
    {
        m_buffer.resize(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c >= 0x80)
                return false;
            m_buffer[i] = char(c);
        }
        m_bytes = Trimmed(Bytes(m_buffer.data(), m_buffer.size()));
        return true;
    }

    // Latin-1 and UTF-8 agree with every profile encoding on ASCII.
    template <typename Text> bool takeAscii(Text text)
    {
        const Bytes raw(text.data(), text.size());
        if (!IsAscii(raw))
            return false;
        m_bytes = Trimmed(raw);
        return true;
    }

    QVarLengthArray<char, 64> m_buffer;
    QByteArray m_owned;
    Bytes m_bytes;
    bool m_storable = true;
};

// An ASCII name handed over as 8-bit text, as the refresh hands its key names, is looked up
// where it stands.
std::optional<Bytes> AsciiBytes(QAnyStringView name)
{
    return name.visit([](auto text) -> std::optional<Bytes> {
        if constexpr (std::is_same_v<decltype(text), QStringView>) {
            return std::nullopt;
        } else {
            const Bytes raw(text.data(), text.size());
            if (!IsAscii(raw))
                return std::nullopt;
            return Trimmed(raw);
        }
    });
}

// The sections of a profile, read as far as lookups need them: a refresh looks into one section of
// a file that holds dozens. Headers are taken in file order, so the first one found with a name is
// that name's first section.
class Sections
{
public:
    struct Info
    {
        Bytes name;
        SectionRange range;
        const IniSnapshot::Entries *entries = nullptr; // once asked for
    };

    explicit Sections(Bytes bytes)
        : m_bytes(bytes)
        , m_sections(size_t(bytes.size() / 2048) + 4)
        , m_pending(NextHeader(bytes, 0))
    {
    }
    Sections(const Sections &) = delete;
    Sections &operator=(const Sections &) = delete;

    // The first section called `name`, or nothing.
    Info *find(Bytes name)
    {
        return m_sections.find(name, [this]() -> std::optional<Info> {
            if (!m_pending)
                return std::nullopt;
            const Header current = *m_pending;
            m_pending = NextHeader(m_bytes, current.lineEnd);
            return Info { current.name, { current, m_pending ? m_pending->lineStart : m_bytes.size() } };
        });
    }

private:
    Bytes m_bytes;
    FirstOfName<Info> m_sections;
    std::optional<Header> m_pending; // the first header not read yet
};

} // namespace

struct IniSnapshot::Entries : NameTable<Bytes>
{
    using NameTable::NameTable;
};

// The entries of a section are read when it is first asked for.
struct IniSnapshot::Data
{
    ProfileText text;
    Sections sections;
    std::forward_list<Entries> tables; // entries of the sections asked for, kept in place

    explicit Data(const QByteArray &b)
        : text(b)
        , sections(text.bytes())
    {
    }

    const Entries *entriesOf(const NameQuery &name)
    {
        if (name.isEmpty())
            return nullptr;
        Sections::Info *info = sections.find(name.bytes());
        if (!info)
            return nullptr;
        if (!info->entries) {
            const SectionRange &range = info->range;
            // Entry lines of a profile are rarely shorter than this on average.
            Entries &table = tables.emplace_front(size_t(range.end - range.header.lineEnd) / 32);
            ScanEntries(text.bytes(), range, [&](const Entry &e) {
                table.insert(e.name, e.value);
                return true;
            });
            info->entries = &table;
        }
        return info->entries;
    }
};

IniSnapshot::IniSnapshot() = default;
IniSnapshot::~IniSnapshot() = default;
IniSnapshot::IniSnapshot(IniSnapshot &&) noexcept = default;
IniSnapshot &IniSnapshot::operator=(IniSnapshot &&) noexcept = default;

IniSnapshot IniSnapshot::read(const QString &file)
{
    std::optional<QByteArray> bytes = ReadFileBytes(file);
    return fromBytes(bytes ? *bytes : QByteArray());
}

IniSnapshot IniSnapshot::fromBytes(const QByteArray &bytes)
{
    IniSnapshot snapshot;
    snapshot.m_d = std::make_unique<Data>(bytes);
    return snapshot;
}

IniSnapshot::Section IniSnapshot::section(QAnyStringView name) const
{
    Section section;
    if (m_d) {
        section.m_entries = m_d->entriesOf(NameQuery(name, m_d->text));
        section.m_data = m_d.get();
    }
    return section;
}

QString IniSnapshot::Section::value(QAnyStringView key) const
{
    return text(key, true);
}

QString IniSnapshot::Section::wholeValue(QAnyStringView key) const
{
    return text(key, false);
}

QString IniSnapshot::Section::text(QAnyStringView key, bool cut) const
{
    if (!m_entries)
        return QString();
    const Bytes *value = nullptr;
    if (const std::optional<Bytes> name = AsciiBytes(key)) {
        if (name->isEmpty())
            return QString();
        value = m_entries->find(*name);
    } else {
        const NameQuery query(key, m_data->text);
        if (query.isEmpty())
            return QString();
        value = m_entries->find(query.bytes());
    }
    if (!value || value->isEmpty())
        return QString();
    return m_data->text.text(*value, cut);
}

QString ReadIniValue(
    const QString &section, const QString &key, const QString &defaultValue, const QString &file)
{
    const QString value = IniSnapshot::read(file).section(section).value(key);
    if (!value.isEmpty())
        return value;
    if (!defaultValue.isEmpty())
        WriteIniValue(section, key, defaultValue, file);
    return defaultValue;
}

TextEncoding IniFileEncoding(const QString &file)
{
    const std::optional<QByteArray> bytes = ReadFileBytes(file);
    return DetectTextEncoding(bytes ? *bytes : QByteArray());
}

namespace {

// The line break a new line gets: the file's first, or the platform's in a file without one.
QByteArray LineBreakOf(Bytes bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            return QByteArrayLiteral("\n");
        if (bytes[i] == '\r')
            return (i + 1 < bytes.size() && bytes[i + 1] == '\n') ? QByteArrayLiteral("\r\n")
                                                                  : QByteArrayLiteral("\r");
    }
#ifdef Q_OS_WIN
    return QByteArrayLiteral("\r\n");
#else
    return QByteArrayLiteral("\n");
#endif
}

// Inserts `line` as a new line after the line that ends at `lineEnd`, ending it as that line
// ends: a lone CR of our own followed by the next line's LF would fuse into one CR LF and swallow
// an empty line. A file without a final line break keeps lacking one.
void InsertLineAfter(QByteArray &bytes, qsizetype lineEnd, const QByteArray &line, const QByteArray &eol)
{
    if (lineEnd < bytes.size()) {
        const qsizetype at = LineBreaks(bytes).after(lineEnd);
        const QByteArray lineBreak = bytes.mid(lineEnd, at - lineEnd);
        bytes.insert(at, line + lineBreak);
    } else {
        bytes.append(eol + line);
    }
}

bool ValidSectionName(const QByteArray &name)
{
    return !name.isEmpty() && !name.contains(']') && !name.contains('\r') && !name.contains('\n');
}

bool ValidKeyName(const QByteArray &name)
{
    return !name.isEmpty() && name.front() != ';' && name.front() != '[' && !name.contains('=')
        && !name.contains('\r') && !name.contains('\n');
}

} // namespace

bool WriteIniValue(const QString &section, const QString &key, const QString &value, const QString &file,
    IniFileText form, FailureReason *why)
{
    const QChar nul(u'\0');
    if (file.isEmpty())
        return false;
    if (section.contains(nul) || key.contains(nul) || value.contains(nul))
        return Fail(
            why, Failure::CharacterNotStorable, QString(nul), EncodingDescription(IniFileEncoding(file)));
    // Another program may save the file meanwhile; the edit is then made again on what it wrote.
    return EditFile(
        file,
        [&](QByteArray old) -> std::optional<QByteArray> {
            ProfileText profile(std::move(old));
            if (!profile.writable())
                return std::nullopt;
            if (form == IniFileText::Utf8)
                profile.becomeUtf8();

            const TextEncoding encoding = profile.encoding();
            const NameQuery sectionQuery(section, profile);
            const NameQuery keyQuery(key, profile);
            const std::optional<QByteArray> encodedValue = EncodeText(value, encoding);
            if (!sectionQuery.storable() || !keyQuery.storable() || !encodedValue) {
                if (const QString c = FirstUnstorableCharacter(QString(section + key + value), encoding);
                    !c.isEmpty())
                    Fail(why, Failure::CharacterNotStorable, c, EncodingDescription(encoding));
                return std::nullopt;
            }
            const QByteArray sectionName = sectionQuery.bytes().toByteArray();
            const QByteArray keyName = keyQuery.bytes().toByteArray();
            const QByteArray &valueBytes = *encodedValue;
            if (!ValidSectionName(sectionName) || !ValidKeyName(keyName) || valueBytes.contains('\r')
                || valueBytes.contains('\n'))
                return std::nullopt;

            QByteArray &bytes = profile.bytes();
            // The section a read finds, found the way a read finds it.
            std::optional<SectionRange> range;
            {
                Sections sections(bytes);
                if (const Sections::Info *info = sections.find(sectionName))
                    range = info->range;
            }
            const QByteArray eol = LineBreakOf(bytes);
            if (range) {
                std::optional<Entry> found;
                qsizetype lastEntryEnd = range->header.lineEnd;
                ScanEntries(bytes, *range, [&](const Entry &e) {
                    if (SameName(e.name, keyName)) {
                        found = e;
                        return false;
                    }
                    lastEntryEnd = e.lineEnd;
                    return true;
                });
                if (found)
                    bytes.replace(found->valueStart, found->lineEnd - found->valueStart, valueBytes);
                else
                    InsertLineAfter(bytes, lastEntryEnd, keyName + '=' + valueBytes, eol);
            } else {
                const QByteArray lines = '[' + sectionName + ']' + eol + keyName + '=' + valueBytes;
                const bool fresh = bytes.isEmpty() || (bytes.size() == 3 && HasBom(bytes));
                if (fresh)
                    bytes += lines + eol;
                else if (IsBreak(bytes.back()))
                    bytes += lines + eol;
                else
                    bytes += eol + lines;
            }

            // An 8-bit file that the change turns into valid UTF-8 would read differently from then on:
            // a new value that happens to form a UTF-8 sequence, or the last invalid byte replaced.
            if (encoding == TextEncoding::EightBit && !IsAscii(bytes)
                && EightBitOrUtf8(bytes) != TextEncoding::EightBit) {
                Fail(why, Failure::BecomesUtf8, QString(), EncodingDescription(encoding));
                return std::nullopt;
            }

            return profile.fileBytes();
        },
        why);
}

} // namespace bindex
