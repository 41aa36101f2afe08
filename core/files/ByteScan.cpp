#include "core/files/ByteScan.h"

#include "core/files/FileHandle.h"
#include "core/files/FileLimits.h"

#include <algorithm>

namespace bindex {

FileReading ReadFile(const QString &file)
{
    FileReading reading;
    if (file.isEmpty())
        return reading;
    // Opened without waiting (a pipe would block the open itself) and tested on the open file:
    // one system call less than asking about the path first, which a refresh notices. The bytes
    // are read straight into their buffer, sized from the file: QFile's own reading costs a few
    // system calls more per file, and on a file of megabytes takes several times as long.
    // The file is not mapped into memory: another program shortening it while a snapshot looks at
    // the mapping would kill this one, and for a user.ini of some 64 KB the mapping is slower.
    const FileHandle in(file, FileHandle::Mode::Read);
    if (!in.isOpen()) {
        if (in.notFound())
            reading.outcome = FileReading::Outcome::Missing;
        return reading;
    }
    // The size is known before a byte is read: a sparse file of gigabytes is refused here rather
    // than exhausting memory.
    const std::optional<FileStatus> status = in.status();
    if (!status || !status->regular || status->size > MaxFileSize)
        return reading;
    // One byte more than the size, so that the end of the file shows without growing the buffer;
    // a file that grows meanwhile, or reports no size (some kernel files), is read on until its end.
    QByteArray bytes(qsizetype(std::max<qint64>(status->size, 0)) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > MaxFileSize)
                return reading;
            bytes.resize(std::min<qsizetype>(
                bytes.size() + std::max<qsizetype>(bytes.size(), 4096), qsizetype(MaxFileSize) + 1));
        }
        const qint64 n = in.readPartAt(bytes.data() + got, bytes.size() - got, got);
        if (n == 0)
            break;
        if (n < 0)
            return reading;
        got += n;
        // Short of what was asked and as long as the file said: its end, without asking again.
        // Files that report no size (kernel files) come in pieces and are read on until nothing
        // more comes.
        if (status->size > 0 && got >= status->size && got < bytes.size())
            break;
    }
    if (got > MaxFileSize)
        return reading;
    bytes.truncate(got);
    reading.bytes = std::move(bytes);
    reading.stamp = { status->identity.device, status->identity.index, status->size, status->modifiedSeconds,
        status->modifiedNanoseconds };
    reading.outcome = FileReading::Outcome::Read;
    return reading;
}

std::optional<QByteArray> ReadFileBytes(const QString &file)
{
    FileReading reading = ReadFile(file);
    if (reading.outcome != FileReading::Outcome::Read)
        return std::nullopt;
    return std::move(reading.bytes);
}

bool IsAscii(QByteArrayView bytes)
{
    qsizetype i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        quint64 w;
        std::memcpy(&w, bytes.data() + i, 8);
        if (w & 0x8080808080808080ull)
            return false;
    }
    for (; i < bytes.size(); ++i) {
        if (uchar(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

// Most of a profile holds no "[" at all and is passed over 64 bytes at a time; the many "[" inside
// names and values (Aliases[0]=...) follow a letter and are passed over by one look at the byte
// before.
qsizetype FindAtLineStart(QByteArrayView bytes, qsizetype from, qsizetype start, char opening)
{
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype p = from;
    if (p <= start) {
        p = start;
        if (p < size && data[p] == opening)
            return p;
        ++p;
    }
    auto opensLine = [data](qsizetype at) { return uchar(data[at - 1]) <= ' '; };
#ifdef BINDEX_SSE2
    const __m128i open = _mm_set1_epi8(opening);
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
        const void *hit = std::memchr(data + p, opening, size_t(size - p));
        if (!hit)
            return size;
        p = static_cast<const char *>(hit) - data;
        if (opensLine(p))
            return p;
        ++p;
    }
    return size;
}

} // namespace bindex
