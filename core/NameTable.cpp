#include "core/NameTable.h"

#include <QtGlobal>

#include <cstring>

namespace bindex {

namespace {

uchar asciiLower(uchar c)
{
    return (c >= 'A' && c <= 'Z') ? uchar(c | 0x20) : c;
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

} // namespace

bool sameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(uchar(a[i])) != asciiLower(uchar(b[i])))
            return false;
    }
    return true;
}

// Any mix of the folded bytes will do: equal names fold alike, and the table compares the names
// themselves. Short names, most of a profile's, are taken in two overlapping loads.
size_t nameHash(QByteArrayView name)
{
    const char *p = name.data();
    const qsizetype n = name.size();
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

} // namespace bindex
