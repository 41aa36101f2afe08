#include "core/mINIFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

// The format, as the game and the Windows profile services read it:
// - a section header is a line whose first non-blank character is "[", up to the first "]" on that
//   line; a "[" line without "]" is neither a header nor an entry;
// - only lines inside a section are entries; an entry line holds "=" and does not start with ";"
//   (a comment) or "["; its name is what stands before the first "=", its value what follows;
// - blanks are spaces and tabs; CR LF, LF and a lone CR all end a line;
// - a UTF-8 byte-order mark at the very start belongs to no line.
// Reading and writing share the same scanner, so a write always replaces the entry a read finds.

namespace bindex {

namespace {

using Bytes = QByteArrayView;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isBreak(char c)
{
    return c == '\r' || c == '\n';
}

uchar asciiLower(uchar c)
{
    return (c >= 'A' && c <= 'Z') ? uchar(c | 0x20) : c;
}

Bytes trimmed(Bytes b)
{
    qsizetype s = 0;
    qsizetype e = b.size();
    while (s < e && isBlank(b[s]))
        ++s;
    while (e > s && isBlank(b[e - 1]))
        --e;
    return b.sliced(s, e - s);
}

bool hasBom(Bytes b)
{
    return b.size() >= 3 && uchar(b[0]) == 0xEF && uchar(b[1]) == 0xBB && uchar(b[2]) == 0xBF;
}

// Names compare without regard to letter case. ASCII names (all of user.ini in practice) are
// compared in place; other names are case-folded through the system's 8-bit encoding first, and
// the folded form is then compared the same way. A name that is not valid in that encoding is
// compared as its raw bytes, ASCII letters folded.
struct Name
{
    Bytes view; // the form to compare, ASCII letters case-insensitively
    QByteArray storage; // owns the folded form when it differs from the file's bytes
};

Name canonicalName(Bytes raw)
{
    Name n { raw, {} };
    bool ascii = true;
    for (char c : raw) {
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return n;
    QStringDecoder decoder(QStringDecoder::System);
    const QString text = decoder(raw);
    if (decoder.hasError())
        return n;
    n.storage = text.toCaseFolded().toLocal8Bit();
    n.view = n.storage;
    return n;
}

bool sameName(Bytes a, Bytes b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(uchar(a[i])) != asciiLower(uchar(b[i])))
            return false;
    }
    return true;
}

struct NameHash
{
    size_t operator()(Bytes b) const noexcept
    {
        size_t h = 1469598103934665603ull;
        for (char c : b) {
            h ^= asciiLower(uchar(c));
            h *= 1099511628211ull;
        }
        return h;
    }
};

struct NameEqual
{
    bool operator()(Bytes a, Bytes b) const noexcept { return sameName(a, b); }
};

// Finds line ends with memchr, remembering the next CR and the next LF so that every byte is
// looked at a bounded number of times however the file ends its lines.
class LineBreaks
{
public:
    explicit LineBreaks(Bytes bytes)
        : m_data(bytes.data())
        , m_size(bytes.size())
    {
    }

    // Position of the first CR or LF at or after `from`, or the size when there is none.
    qsizetype next(qsizetype from)
    {
        if (m_nextCr < from)
            m_nextCr = find('\r', from);
        if (m_nextLf < from)
            m_nextLf = find('\n', from);
        return std::min(m_nextCr, m_nextLf);
    }

    // Position just after the line break at `end` (CR LF counts as one).
    qsizetype after(qsizetype end) const
    {
        if (end >= m_size)
            return m_size;
        if (m_data[end] == '\r' && end + 1 < m_size && m_data[end + 1] == '\n')
            return end + 2;
        return end + 1;
    }

private:
    qsizetype find(char c, qsizetype from) const
    {
        if (from >= m_size)
            return m_size;
        const void *p = std::memchr(m_data + from, c, size_t(m_size - from));
        return p ? static_cast<const char *>(p) - m_data : m_size;
    }

    const char *m_data;
    qsizetype m_size;
    qsizetype m_nextCr = -1;
    qsizetype m_nextLf = -1;
};

struct Header
{
    qsizetype lineStart; // first byte of the header's line
    qsizetype lineEnd; // its line break, or the end of the file
    Bytes name; // trimmed, as in the file
};

// The next section header whose "[" is at or after `from`. A "[" starts a header only when
// nothing but blanks stands between it and the start of its line, so the many "[" inside values
// and names (Aliases[0]=...) are passed over without looking at their lines.
std::optional<Header> nextHeader(Bytes bytes, qsizetype from)
{
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    const qsizetype bodyStart = hasBom(bytes) ? 3 : 0;
    while (from < size) {
        const void *p = std::memchr(data + from, '[', size_t(size - from));
        if (!p)
            return std::nullopt;
        const qsizetype open = static_cast<const char *>(p) - data;
        from = open + 1;
        qsizetype start = open;
        while (start > bodyStart && isBlank(data[start - 1]))
            --start;
        if (start > bodyStart && !isBreak(data[start - 1]))
            continue;
        qsizetype i = open + 1;
        while (i < size && data[i] != ']' && !isBreak(data[i]))
            ++i;
        if (i >= size || data[i] != ']') {
            from = i;
            continue;
        }
        const Bytes name = trimmed(bytes.sliced(open + 1, i - open - 1));
        while (i < size && !isBreak(data[i]))
            ++i;
        return Header { start, i, name };
    }
    return std::nullopt;
}

struct Entry
{
    qsizetype lineEnd; // the entry's line break, or the end of its section
    qsizetype valueStart; // first byte after "=" and the blanks that follow it
    Bytes name; // trimmed
    Bytes value; // trimmed, one pair of matching quotes taken off
};

// Calls `visit(entry)` for every entry line in [begin, end), in order, until it returns false.
template <typename Visit> void scanEntries(Bytes bytes, qsizetype begin, qsizetype end, Visit visit)
{
    const Bytes section = bytes.first(end);
    const char *data = bytes.data();
    LineBreaks breaks(section);
    qsizetype pos = begin;
    while (pos < end) {
        const qsizetype lineEnd = breaks.next(pos);
        qsizetype s = pos;
        pos = breaks.after(lineEnd);
        while (s < lineEnd && isBlank(data[s]))
            ++s;
        if (s == lineEnd || data[s] == ';' || data[s] == '[')
            continue;
        const void *eq = std::memchr(data + s, '=', size_t(lineEnd - s));
        if (!eq)
            continue;
        const qsizetype eqPos = static_cast<const char *>(eq) - data;
        qsizetype valueStart = eqPos + 1;
        while (valueStart < lineEnd && isBlank(data[valueStart]))
            ++valueStart;
        Bytes value = trimmed(bytes.sliced(valueStart, lineEnd - valueStart));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
            && value.back() == value.front())
            value = value.sliced(1, value.size() - 2);
        if (!visit(Entry { lineEnd, valueStart, trimmed(bytes.sliced(s, eqPos - s)), value }))
            return;
    }
}

struct SectionRange
{
    Header header;
    qsizetype end; // start of the next header's line, or the end of the file
};

std::optional<SectionRange> findSection(Bytes bytes, Bytes wanted)
{
    std::optional<Header> h = nextHeader(bytes, 0);
    while (h) {
        const Header current = *h;
        h = nextHeader(bytes, current.lineEnd);
        if (sameName(canonicalName(current.name).view, wanted))
            return SectionRange { current, h ? h->lineStart : bytes.size() };
    }
    return std::nullopt;
}

// What a read hands out: at most MaxIniValueLength characters. The cut never splits a character
// of a multi-byte system encoding, which would turn it into a replacement character.
QString valueText(Bytes value)
{
    if (value.size() > MaxIniValueLength) {
        qsizetype n = MaxIniValueLength;
#ifndef Q_OS_WIN
        for (qsizetype k = 1; k <= 3; ++k) {
            const uchar c = uchar(value[n - k]);
            if ((c & 0xC0) == 0x80)
                continue;
            const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (length > k)
                n -= k;
            break;
        }
#endif
        value = value.first(n);
    }
    return QString::fromLocal8Bit(value);
}

QByteArray nameBytes(const QString &name)
{
    return trimmed(name.toLocal8Bit()).toByteArray();
}

// Reads the whole file; nothing for a missing file or anything that is not an ordinary file
// (a directory, a pipe or a device would block or never end).
std::optional<QByteArray> readFileBytes(const QString &file)
{
    if (file.isEmpty())
        return std::nullopt;
    const QFileInfo info(file);
    if (!info.isFile())
        return std::nullopt;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

std::optional<QString> lookUp(Bytes bytes, const QString &section, const QString &key)
{
    const QByteArray sectionName = nameBytes(section);
    const QByteArray keyName = nameBytes(key);
    if (sectionName.isEmpty() || keyName.isEmpty())
        return std::nullopt;
    const Name wantedSection = canonicalName(sectionName);
    const std::optional<SectionRange> range = findSection(bytes, wantedSection.view);
    if (!range)
        return std::nullopt;
    const Name wantedKey = canonicalName(keyName);
    std::optional<QString> result;
    scanEntries(bytes, range->header.lineEnd, range->end, [&](const Entry &e) {
        if (!sameName(canonicalName(e.name).view, wantedKey.view))
            return true;
        if (!e.value.isEmpty())
            result = valueText(e.value);
        return false;
    });
    return result;
}

QByteArray lineBreakOf(Bytes bytes)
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

// Inserts `line` as a new line after the line that ends at `lineEnd`. A file without a final
// line break keeps lacking one.
void insertLineAfter(QByteArray &bytes, qsizetype lineEnd, const QByteArray &line, const QByteArray &eol)
{
    if (lineEnd < bytes.size()) {
        LineBreaks breaks(bytes);
        bytes.insert(breaks.after(lineEnd), line + eol);
    } else {
        bytes.append(eol + line);
    }
}

bool validSectionName(const QByteArray &name)
{
    return !name.isEmpty() && !name.contains(']') && !name.contains('\r') && !name.contains('\n');
}

bool validKeyName(const QByteArray &name)
{
    return !name.isEmpty() && name.front() != ';' && name.front() != '[' && !name.contains('=')
        && !name.contains('\r') && !name.contains('\n');
}

// The link itself stays: a save writes the file it points to.
std::optional<QString> resolveLinks(QString path)
{
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            return path;
        path = info.symLinkTarget();
        if (path.isEmpty())
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

QString ReadIniValue(
    const QString &section, const QString &key, const QString &defaultValue, const QString &file)
{
    const std::optional<QByteArray> bytes = readFileBytes(file);
    if (bytes) {
        if (std::optional<QString> value = lookUp(*bytes, section, key))
            return *value;
    }
    if (!defaultValue.isEmpty())
        WriteIniValue(section, key, defaultValue, file);
    return defaultValue;
}

bool WriteIniValue(const QString &section, const QString &key, const QString &value, const QString &file)
{
    const QByteArray sectionName = nameBytes(section);
    const QByteArray keyName = nameBytes(key);
    const QByteArray valueBytes = value.toLocal8Bit();
    if (!validSectionName(sectionName) || !validKeyName(keyName) || valueBytes.contains('\r')
        || valueBytes.contains('\n') || file.isEmpty())
        return false;

    const std::optional<QString> target = resolveLinks(file);
    if (!target)
        return false;
    const QFileInfo info(*target);
    QByteArray bytes;
    if (info.exists()) {
        if (!info.isFile())
            return false;
        // A file we cannot read whole must not be replaced by what little we got of it.
        QFile f(*target);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        bytes = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return false;
    }

    const QByteArray eol = lineBreakOf(bytes);
    const Name wantedSection = canonicalName(sectionName);
    const std::optional<SectionRange> range = findSection(bytes, wantedSection.view);
    if (range) {
        const Name wantedKey = canonicalName(keyName);
        std::optional<Entry> found;
        qsizetype lastEntryEnd = range->header.lineEnd;
        scanEntries(bytes, range->header.lineEnd, range->end, [&](const Entry &e) {
            if (sameName(canonicalName(e.name).view, wantedKey.view)) {
                found = e;
                return false;
            }
            lastEntryEnd = e.lineEnd;
            return true;
        });
        if (found)
            bytes.replace(found->valueStart, found->lineEnd - found->valueStart, valueBytes);
        else
            insertLineAfter(bytes, lastEntryEnd, keyName + '=' + valueBytes, eol);
    } else {
        const QByteArray lines = '[' + sectionName + ']' + eol + keyName + '=' + valueBytes;
        const bool fresh = bytes.isEmpty() || (bytes.size() == 3 && hasBom(bytes));
        if (fresh)
            bytes += lines + eol;
        else if (isBreak(bytes.back()))
            bytes += lines + eol;
        else
            bytes += eol + lines;
    }

    QSaveFile out(*target);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

// The sections are indexed when the file is read; the entries of a section only when it is first
// asked for, since a refresh looks into one section of a file that holds dozens.
struct IniSnapshot::Data
{
    QByteArray bytes;
    std::vector<QByteArray> foldedNames; // owns the folded forms the maps below point into
    std::vector<SectionRange> sections; // first section of each name, in file order
    std::unordered_map<Bytes, size_t, NameHash, NameEqual> sectionIndex;
    std::unordered_map<size_t, std::unordered_map<Bytes, Bytes, NameHash, NameEqual>> entries;

    Bytes keep(Name &&name)
    {
        if (name.storage.isEmpty())
            return name.view;
        foldedNames.push_back(std::move(name.storage));
        return foldedNames.back();
    }

    void index()
    {
        std::optional<Header> h = nextHeader(bytes, 0);
        while (h) {
            const Header current = *h;
            h = nextHeader(bytes, current.lineEnd);
            const Bytes name = keep(canonicalName(current.name));
            if (sectionIndex.try_emplace(name, sections.size()).second)
                sections.push_back(SectionRange { current, h ? h->lineStart : bytes.size() });
        }
    }

    const std::unordered_map<Bytes, Bytes, NameHash, NameEqual> &entriesOf(size_t section)
    {
        auto it = entries.find(section);
        if (it != entries.end())
            return it->second;
        auto &map = entries[section];
        const SectionRange &range = sections[section];
        scanEntries(bytes, range.header.lineEnd, range.end, [&](const Entry &e) {
            map.try_emplace(keep(canonicalName(e.name)), e.value);
            return true;
        });
        return map;
    }
};

IniSnapshot::IniSnapshot() = default;
IniSnapshot::~IniSnapshot() = default;
IniSnapshot::IniSnapshot(IniSnapshot &&) noexcept = default;
IniSnapshot &IniSnapshot::operator=(IniSnapshot &&) noexcept = default;

IniSnapshot IniSnapshot::read(const QString &file)
{
    std::optional<QByteArray> bytes = readFileBytes(file);
    return fromBytes(bytes ? *bytes : QByteArray());
}

IniSnapshot IniSnapshot::fromBytes(const QByteArray &bytes)
{
    IniSnapshot snapshot;
    snapshot.d = std::make_unique<Data>();
    snapshot.d->bytes = bytes;
    snapshot.d->index();
    return snapshot;
}

QString IniSnapshot::value(const QString &section, const QString &key) const
{
    if (!d)
        return QString();
    const QByteArray sectionName = nameBytes(section);
    const QByteArray keyName = nameBytes(key);
    if (sectionName.isEmpty() || keyName.isEmpty())
        return QString();
    const Name wantedSection = canonicalName(sectionName);
    const auto s = d->sectionIndex.find(wantedSection.view);
    if (s == d->sectionIndex.end())
        return QString();
    const auto &map = d->entriesOf(s->second);
    const Name wantedKey = canonicalName(keyName);
    const auto e = map.find(wantedKey.view);
    if (e == map.end() || e->second.isEmpty())
        return QString();
    return valueText(e->second);
}

} // namespace bindex
