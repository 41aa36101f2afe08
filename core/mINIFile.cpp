#include "core/mINIFile.h"

#include "core/ReplaceFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <cstring>
#include <forward_list>
#include <optional>
#include <type_traits>
#include <vector>

// SSE2 is part of every x86-64 processor; MSVC does not say so with __SSE2__.
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#define BINDEX_SSE2 1
#include <emmintrin.h>
#endif

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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
bool isAscii(Bytes b)
{
    qsizetype i = 0;
    for (; i + 8 <= b.size(); i += 8) {
        quint64 w;
        std::memcpy(&w, b.data() + i, 8);
        if (w & 0x8080808080808080ull)
            return false;
    }
    for (; i < b.size(); ++i) {
        if (uchar(b[i]) >= 0x80)
            return false;
    }
    return true;
}

// The form of a name that is compared, ASCII letters case-insensitively: the name itself, or
// its folded form, which is then kept in `storage`.
Bytes comparedForm(Bytes raw, QByteArray &storage)
{
    if (isAscii(raw))
        return raw;
    QStringDecoder decoder(QStringDecoder::System);
    const QString text = decoder(raw);
    if (decoder.hasError())
        return raw;
    storage = text.toCaseFolded().toLocal8Bit();
    return storage;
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

// Eight bytes at a time, ASCII letters folded to lower case inside the word.
quint64 folded(quint64 w)
{
    const quint64 low7 = w & 0x7f7f7f7f7f7f7f7full;
    const quint64 atLeastA = low7 + 0x3f3f3f3f3f3f3f3full; // high bit set where byte >= 'A'
    const quint64 aboveZ = low7 + 0x2525252525252525ull; // high bit set where byte > 'Z'
    const quint64 upper = atLeastA & ~aboveZ & ~w & 0x8080808080808080ull;
    return w | (upper >> 2);
}

quint64 foldedWord(const char *p, qsizetype n)
{
    quint64 w = 0;
    if (n == 8) {
        std::memcpy(&w, p, 8);
    } else {
        for (qsizetype i = 0; i < n; ++i)
            w |= quint64(uchar(p[i])) << (8 * i);
    }
    return folded(w);
}

// Any mix of the folded bytes will do: equal names fold alike, and the table compares the names
// themselves. Short names, most of a profile's, are taken in two overlapping loads.
size_t nameHash(Bytes b)
{
    const char *p = b.data();
    const qsizetype n = b.size();
    quint64 h = 0x9e3779b97f4a7c15ull ^ quint64(n);
    if (n >= 4 && n < 8) {
        quint32 head;
        quint32 tail;
        std::memcpy(&head, p, 4);
        std::memcpy(&tail, p + n - 4, 4);
        h ^= folded(quint64(head) | quint64(tail) << 32);
        h *= 0xff51afd7ed558ccdull;
    } else {
        qsizetype i = 0;
        for (; i + 8 <= n; i += 8) {
            h ^= foldedWord(p + i, 8);
            h *= 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        }
        if (i < n) {
            // The last eight bytes, overlapping the word before, when there are eight.
            h ^= n >= 8 ? foldedWord(p + n - 8, 8) : foldedWord(p + i, n - i);
            h *= 0xff51afd7ed558ccdull;
        }
    }
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return size_t(h);
}

// The first value stored under each name, found by name without regard to letter case. Open
// addressing over one array: a snapshot builds it once and then only looks things up.
template <typename Value> class NameTable
{
public:
    // Room for about `expected` names before the table has to grow.
    explicit NameTable(size_t expected = 16)
    {
        size_t size = 16;
        while (size * 3 < expected * 4)
            size *= 2;
        m_slots.resize(size);
    }

    // Keeps the first value of a name: false, and nothing changed, when the name is there.
    bool insert(Bytes name, Value value) { return insert(nameHash(name), name, value); }

    const Value *find(Bytes name) const
    {
        const size_t hash = nameHash(name);
        for (size_t i = hash & (m_slots.size() - 1);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot &slot = m_slots[i];
            if (!slot.used)
                return nullptr;
            if (slot.hash == hash && sameName(slot.name, name))
                return &slot.value;
        }
    }

private:
    bool insert(size_t hash, Bytes name, Value value)
    {
        if ((m_count + 1) * 4 > m_slots.size() * 3)
            grow();
        for (size_t i = hash & (m_slots.size() - 1);; i = (i + 1) & (m_slots.size() - 1)) {
            Slot &slot = m_slots[i];
            if (!slot.used) {
                slot.hash = hash;
                slot.name = name;
                slot.value = value;
                slot.used = true;
                ++m_count;
                return true;
            }
            if (slot.hash == hash && sameName(slot.name, name))
                return false;
        }
    }

    struct Slot
    {
        size_t hash = 0;
        Bytes name;
        Value value {};
        bool used = false;
    };

    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.size() * 2, Slot {});
        m_count = 0;
        for (const Slot &slot : old) {
            if (slot.used)
                insert(slot.hash, slot.name, slot.value);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

// Position of the first of the bytes `a`, `b` and `c` in [from, size), or `size`. Sixteen bytes at a
// time where the processor allows, as profile lines run to dozens of bytes.
qsizetype findFirstOf(const char *data, qsizetype from, qsizetype size, char a, char b, char c)
{
    qsizetype p = from;
#ifdef BINDEX_SSE2
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    const __m128i vc = _mm_set1_epi8(c);
    for (; p + 16 <= size; p += 16) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + p));
        const __m128i hit
            = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(w, va), _mm_cmpeq_epi8(w, vb)), _mm_cmpeq_epi8(w, vc));
        if (const int mask = _mm_movemask_epi8(hit))
            return p + std::countr_zero(unsigned(mask));
    }
#else
    // Elsewhere eight bytes at a time in a word.
    constexpr quint64 ones = 0x0101010101010101ull;
    constexpr quint64 highs = 0x8080808080808080ull;
    auto has = [](quint64 w, char x) {
        const quint64 d = w ^ (ones * uchar(x));
        return (d - ones) & ~d & highs;
    };
    for (; p + 8 <= size; p += 8) {
        quint64 w;
        std::memcpy(&w, data + p, 8);
        if (has(w, a) | has(w, b) | has(w, c))
            break;
    }
#endif
    for (; p < size; ++p) {
        if (data[p] == a || data[p] == b || data[p] == c)
            return p;
    }
    return size;
}

// Finds line ends: lines are short in a profile, too short for memchr's start-up cost, but a
// line of megabytes must not be looked at byte by byte.
class LineBreaks
{
public:
    explicit LineBreaks(Bytes bytes)
        : m_data(bytes.data())
        , m_size(bytes.size())
    {
    }

    // Position of the first CR or LF at or after `from`, or the size when there is none.
    qsizetype next(qsizetype from) const { return findFirstOf(m_data, from, m_size, '\r', '\n', '\n'); }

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
    const char *m_data;
    qsizetype m_size;
};

struct Header
{
    qsizetype lineStart; // first byte of the header's line
    qsizetype lineEnd; // its line break, or the end of the file
    Bytes name; // trimmed, as in the file
};

// Position of the first "[" at or after `from` that may open a header: one that follows a blank,
// a line break or another byte below "!", or stands at the start of the text. Most of a profile
// holds no "[" at all and is passed over 64 bytes at a time; the many "[" inside names and values
// (Aliases[0]=...) follow a letter and are passed over by one look at the byte before.
qsizetype nextOpening(const char *data, qsizetype from, qsizetype size, qsizetype bodyStart)
{
    qsizetype p = from;
    if (p <= bodyStart) {
        p = bodyStart;
        if (p < size && data[p] == '[')
            return p;
        ++p;
    }
    auto opensLine = [data](qsizetype at) { return uchar(data[at - 1]) <= ' '; };
#ifdef BINDEX_SSE2
    const __m128i open = _mm_set1_epi8('[');
    auto opens = [&](qsizetype at) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at)), open);
    };
    for (; p + 64 <= size; p += 64) {
        const __m128i a = opens(p);
        const __m128i b = opens(p + 16);
        const __m128i c = opens(p + 32);
        const __m128i d = opens(p + 48);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) == 0)
            continue;
        quint64 mask = quint64(unsigned(_mm_movemask_epi8(a))) | quint64(unsigned(_mm_movemask_epi8(b))) << 16
            | quint64(unsigned(_mm_movemask_epi8(c))) << 32 | quint64(unsigned(_mm_movemask_epi8(d))) << 48;
        for (; mask; mask &= mask - 1) {
            const qsizetype at = p + std::countr_zero(mask);
            if (opensLine(at))
                return at;
        }
    }
#endif
    while (p < size) {
        const void *hit = std::memchr(data + p, '[', size_t(size - p));
        if (!hit)
            return size;
        p = static_cast<const char *>(hit) - data;
        if (opensLine(p))
            return p;
        ++p;
    }
    return size;
}

// The next section header whose "[" is at or after `from`. A "[" starts a header only when
// nothing but blanks stands between it and the start of its line.
std::optional<Header> nextHeader(Bytes bytes, qsizetype from)
{
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    const qsizetype bodyStart = hasBom(bytes) ? 3 : 0;
    while (from < size) {
        const qsizetype open = nextOpening(data, from, size, bodyStart);
        if (open >= size)
            return std::nullopt;
        from = open + 1;
        qsizetype start = open;
        while (start > bodyStart && isBlank(data[start - 1]))
            --start;
        if (start > bodyStart && !isBreak(data[start - 1]))
            continue;
        qsizetype i = findFirstOf(data, open + 1, size, ']', '\r', '\n');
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
        const qsizetype eqPos = findFirstOf(data, s, lineEnd, '=', '=', '=');
        if (eqPos == lineEnd)
            continue;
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
        QByteArray storage;
        if (sameName(comparedForm(current.name, storage), wanted))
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
    // Every 8-bit encoding the platforms use agrees with ASCII on its range, and ASCII is what
    // user.ini holds almost always; Latin-1 decoding of it is the fast path.
    return isAscii(value) ? QString::fromLatin1(value) : QString::fromLocal8Bit(value);
}

// A name asked for, as trimmed bytes in the system's 8-bit encoding and in its compared form.
// ASCII names, which is all the program asks for, are converted without allocating; Latin-1 and
// UTF-8 ones are not even copied.
class NameQuery
{
public:
    explicit NameQuery(QAnyStringView name)
    {
        // An ASCII name is its own compared form.
        if (name.visit([this](auto text) { return takeAscii(text); })) {
            m_compared = m_bytes;
            return;
        }
        m_owned = name.toString().toLocal8Bit();
        m_bytes = trimmed(m_owned);
        m_compared = comparedForm(m_bytes, m_folded);
    }
    NameQuery(const NameQuery &) = delete;
    NameQuery &operator=(const NameQuery &) = delete;

    Bytes bytes() const { return m_bytes; }
    Bytes compared() const { return m_compared; }
    bool isEmpty() const { return m_bytes.isEmpty(); }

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
        m_bytes = trimmed(Bytes(m_buffer.data(), m_buffer.size()));
        return true;
    }

    // Latin-1 and UTF-8 agree with the system encoding on ASCII.
    template <typename Text> bool takeAscii(Text text)
    {
        const Bytes raw(text.data(), text.size());
        if (!isAscii(raw))
            return false;
        m_bytes = trimmed(raw);
        return true;
    }

    QVarLengthArray<char, 64> m_buffer;
    QByteArray m_owned;
    Bytes m_bytes;
    QByteArray m_folded;
    Bytes m_compared;
};

// Reads the whole file; nothing for a missing file or anything that is not an ordinary file
// (a directory, a pipe or a device would block or never end).
std::optional<QByteArray> readFileBytes(const QString &file)
{
    if (file.isEmpty())
        return std::nullopt;
#ifdef Q_OS_UNIX
    // Opened without waiting (a pipe would block the open itself) and tested on the open file:
    // one system call less than asking about the path first, which a refresh notices. The bytes
    // are read straight into their buffer, sized from the file: QFile's own reading costs a few
    // system calls more per file, and on a file of megabytes takes several times as long.
    // The file is not mapped into memory: another program shortening it while a snapshot looks at
    // the mapping would kill this one, and for a user.ini of some 64 KB the mapping is slower.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // One byte more than the size, so that the end of the file shows without growing the buffer;
    // a file that grows meanwhile, or reports no size (some kernel files), is read on until its end.
    QByteArray bytes(qsizetype(std::max<off_t>(st.st_size, 0)) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(bytes.size() + std::max<qsizetype>(bytes.size(), 4096));
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        got += n;
        // Short of what was asked and as long as the file said: its end, without asking again.
        // Files that report no size (kernel files) come in pieces and are read on until nothing
        // more comes.
        if (st.st_size > 0 && got >= st.st_size && got < bytes.size())
            break;
    }
    bytes.truncate(got);
    return bytes;
#else
    if (!QFileInfo(file).isFile())
        return std::nullopt;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
#endif
}

std::optional<QString> lookUp(Bytes bytes, const QString &section, const QString &key)
{
    const NameQuery sectionName(section);
    const NameQuery keyName(key);
    if (sectionName.isEmpty() || keyName.isEmpty())
        return std::nullopt;
    const std::optional<SectionRange> range = findSection(bytes, sectionName.compared());
    if (!range)
        return std::nullopt;
    std::optional<QString> result;
    scanEntries(bytes, range->header.lineEnd, range->end, [&](const Entry &e) {
        QByteArray storage;
        if (!sameName(comparedForm(e.name, storage), keyName.compared()))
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

// Inserts `line` as a new line after the line that ends at `lineEnd`, ending it as that line
// ends: a lone CR of our own followed by the next line's LF would fuse into one CR LF and swallow
// an empty line. A file without a final line break keeps lacking one.
void insertLineAfter(QByteArray &bytes, qsizetype lineEnd, const QByteArray &line, const QByteArray &eol)
{
    if (lineEnd < bytes.size()) {
        const qsizetype at = LineBreaks(bytes).after(lineEnd);
        const QByteArray lineBreak = bytes.mid(lineEnd, at - lineEnd);
        bytes.insert(at, line + lineBreak);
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
    const NameQuery sectionQuery(section);
    const NameQuery keyQuery(key);
    const QByteArray sectionName = sectionQuery.bytes().toByteArray();
    const QByteArray keyName = keyQuery.bytes().toByteArray();
    const QByteArray valueBytes = value.toLocal8Bit();
    if (!validSectionName(sectionName) || !validKeyName(keyName) || valueBytes.contains('\r')
        || valueBytes.contains('\n') || file.isEmpty())
        return false;

    const std::optional<QString> target = resolveLinks(file);
    if (!target)
        return false;
    // Another program may save the file meanwhile; the edit is then made again on what it wrote.
    return EditFile(*target, [&](QByteArray bytes) -> std::optional<QByteArray> {
        const QByteArray eol = lineBreakOf(bytes);
        const std::optional<SectionRange> range = findSection(bytes, sectionQuery.compared());
        if (range) {
            std::optional<Entry> found;
            qsizetype lastEntryEnd = range->header.lineEnd;
            scanEntries(bytes, range->header.lineEnd, range->end, [&](const Entry &e) {
                QByteArray storage;
                if (sameName(comparedForm(e.name, storage), keyQuery.compared())) {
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
        return bytes;
    });
}

// Headers are read as far as lookups need them, and the entries of a section when it is first
// asked for: a refresh looks into one section of a file that holds dozens. Headers are taken in
// file order, so the first one found with a name is that name's first section. A snapshot asked
// about one section (the refresh) compares names as it goes; once a second section is asked
// for, the headers are indexed by name.
struct IniSnapshot::Data
{
    using Entries = NameTable<Bytes>;

    struct SectionInfo
    {
        SectionRange range;
        Bytes name; // compared form
        const Entries *entries; // once asked for
    };

    QByteArray bytes;
    std::vector<QByteArray> foldedNames; // owns the folded forms the names below point into
    std::vector<SectionInfo> sections; // every header read so far, in file order
    std::forward_list<Entries> tables; // entries of the sections asked for, kept in place
    std::optional<Header> pending; // the first header not read yet
    std::optional<NameTable<size_t>> sectionIndex; // first section of each name, after two lookups
    int sectionLookups = 0;

    // Lookups one by one (value(section, key)) mostly ask about the same section in a row.
    QByteArray lastSection;
    const Entries *lastEntries = nullptr;
    bool haveLast = false;

    explicit Data(const QByteArray &b)
        : bytes(b)
        , pending(nextHeader(bytes, 0))
    {
        sections.reserve(size_t(b.size() / 2048) + 4);
    }

    Bytes keep(Bytes raw)
    {
        QByteArray storage;
        const Bytes compared = comparedForm(raw, storage);
        if (storage.isNull())
            return compared;
        foldedNames.push_back(std::move(storage));
        return foldedNames.back();
    }

    std::optional<size_t> findSection(Bytes name)
    {
        if (++sectionLookups == 2) {
            sectionIndex.emplace(sections.size() + size_t(bytes.size() / 4096));
            for (size_t i = 0; i < sections.size(); ++i)
                sectionIndex->insert(sections[i].name, i);
        }
        if (sectionIndex) {
            if (const size_t *known = sectionIndex->find(name))
                return *known;
        }
        while (pending) {
            const Header current = *pending;
            pending = nextHeader(bytes, current.lineEnd);
            const size_t index = sections.size();
            const Bytes currentName = keep(current.name);
            sections.push_back(
                SectionInfo { SectionRange { current, pending ? pending->lineStart : bytes.size() },
                    currentName, nullptr });
            if (sectionIndex && !sectionIndex->insert(currentName, index))
                continue; // not the first section of its name
            if (sameName(currentName, name))
                return index;
        }
        return std::nullopt;
    }

    const Entries *entriesOf(const NameQuery &name)
    {
        if (name.isEmpty())
            return nullptr;
        const std::optional<size_t> index = findSection(name.compared());
        if (!index)
            return nullptr;
        SectionInfo &info = sections[*index];
        if (!info.entries) {
            const SectionRange &range = info.range;
            // Entry lines of a profile are rarely shorter than this on average.
            Entries &table = tables.emplace_front(size_t(range.end - range.header.lineEnd) / 32);
            scanEntries(bytes, range.header.lineEnd, range.end, [&](const Entry &e) {
                table.insert(keep(e.name), e.value);
                return true;
            });
            info.entries = &table;
        }
        return info.entries;
    }

    const Entries *entriesOf(QAnyStringView section)
    {
        const NameQuery name(section);
        if (haveLast && name.bytes() == Bytes(lastSection))
            return lastEntries;
        lastEntries = entriesOf(name);
        lastSection = name.bytes().toByteArray();
        haveLast = true;
        return lastEntries;
    }
};

namespace {

// An ASCII name handed over as 8-bit text, as the refresh hands its key names, is looked up
// where it stands.
std::optional<Bytes> asciiBytes(QAnyStringView name)
{
    return name.visit([](auto text) -> std::optional<Bytes> {
        if constexpr (std::is_same_v<decltype(text), QStringView>) {
            return std::nullopt;
        } else {
            const Bytes raw(text.data(), text.size());
            if (!isAscii(raw))
                return std::nullopt;
            return trimmed(raw);
        }
    });
}

QString valueIn(const NameTable<Bytes> *entries, QAnyStringView key)
{
    if (!entries)
        return QString();
    const Bytes *value = nullptr;
    if (const std::optional<Bytes> name = asciiBytes(key)) {
        if (name->isEmpty())
            return QString();
        value = entries->find(*name);
    } else {
        const NameQuery query(key);
        if (query.isEmpty())
            return QString();
        value = entries->find(query.compared());
    }
    if (!value || value->isEmpty())
        return QString();
    return valueText(*value);
}

} // namespace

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
    snapshot.d = std::make_unique<Data>(bytes);
    return snapshot;
}

IniSnapshot::Section IniSnapshot::section(QAnyStringView name) const
{
    Section section;
    if (d)
        section.m_entries = d->entriesOf(NameQuery(name));
    return section;
}

QString IniSnapshot::Section::value(QAnyStringView key) const
{
    return valueIn(static_cast<const NameTable<Bytes> *>(m_entries), key);
}

QString IniSnapshot::value(QAnyStringView section, QAnyStringView key) const
{
    if (!d)
        return QString();
    return valueIn(d->entriesOf(section), key);
}

} // namespace bindex
