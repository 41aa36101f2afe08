#pragma once
// Getting the bytes of a profile file and looking through them fast. A user.ini runs to some
// 64 KB and is read again at every activation of the main window, so the bytes go from the file
// straight into one buffer, and the searches take 16 or 64 bytes at a time where the processor
// allows; a file of megabytes costs little more than its reading.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <bit>
#include <cstring>
#include <optional>

// SSE2 is part of every x86-64 processor; MSVC does not say so with __SSE2__.
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#define BINDEX_SSE2 1
#include <emmintrin.h>
#endif

namespace bindex {

// What a reading saw of the file besides its bytes: enough to tell afterwards whether the file is
// still the one that was read (a save checks that before it puts its own in place).
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;

    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

struct FileReading
{
    enum class Outcome { Read, Missing, Failed };
    Outcome outcome = Outcome::Failed;
    QByteArray bytes;
    FileStamp stamp;
};

// The whole file, read into one buffer: the one place where a profile file is read, for lookups
// and for saves alike. Missing when nothing is at the path; Failed for a file that cannot be read
// whole, one larger than MaxFileSize, or anything that is not an ordinary file (a directory, a
// pipe or a device would block or never end).
FileReading ReadFile(const QString &file);

// The bytes of readFile, or nothing when it did not read the file.
std::optional<QByteArray> ReadFileBytes(const QString &file);

// True when no byte is 0x80 or above.
bool IsAscii(QByteArrayView bytes);

// Position of the first of the bytes `a`, `b` and `c` in [from, end), or `end`. Inline: it runs
// once or twice for every line a lookup passes.
inline qsizetype FindFirstOf(const char *data, qsizetype from, qsizetype end, char a, char b, char c)
{
    qsizetype p = from;
#ifdef BINDEX_SSE2
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    const __m128i vc = _mm_set1_epi8(c);
    for (; p + 16 <= end; p += 16) {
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
    for (; p + 8 <= end; p += 8) {
        quint64 w;
        std::memcpy(&w, data + p, 8);
        if (has(w, a) | has(w, b) | has(w, c))
            break;
    }
#endif
    for (; p < end; ++p) {
        if (data[p] == a || data[p] == b || data[p] == c)
            return p;
    }
    return end;
}

// Position of the first `opening` at or after `from` that stands at `start` or follows a byte no
// higher than a space (a blank or a line break), or the size of `bytes` when there is none. Bytes
// before `start` are never looked at.
qsizetype FindAtLineStart(QByteArrayView bytes, qsizetype from, qsizetype start, char opening);

// Line ends of a text: CR LF, LF and a lone CR. Lines are short in a profile, too short for
// memchr's start-up cost, but a line of megabytes must not be looked at byte by byte.
class LineBreaks
{
public:
    explicit LineBreaks(QByteArrayView bytes)
        : m_data(bytes.data())
        , m_size(bytes.size())
    {
    }

    // Position of the first CR or LF at or after `from`, or the size when there is none.
    qsizetype next(qsizetype from) const { return FindFirstOf(m_data, from, m_size, '\r', '\n', '\n'); }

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

} // namespace bindex
