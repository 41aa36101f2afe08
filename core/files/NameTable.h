#pragma once
// Finding profile names fast. Names compare as bytes with ASCII letters folded to lower case; a
// caller that wants other letters folded hands in names it has folded itself. A snapshot of a
// profile builds its tables once and then only looks names up, so the tables are open addressing
// over one array, with nothing to remove.

#include <QByteArrayView>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__GNUC__)
#define BINDEX_ALWAYS_INLINE [[gnu::always_inline]]
#else
#define BINDEX_ALWAYS_INLINE
#endif

namespace bindex {

// The comparison and the hash are inline: a refresh makes some 230 of each, and a call apiece
// shows in its time.
namespace detail {

inline uchar AsciiLower(uchar c)
{
    return (c >= 'A' && c <= 'Z') ? uchar(c | 0x20) : c;
}

// Eight bytes at a time, ASCII letters folded to lower case inside the word.
inline quint64 Folded(quint64 w)
{
    const quint64 low7 = w & 0x7f7f7f7f7f7f7f7full;
    const quint64 atLeastA = low7 + 0x3f3f3f3f3f3f3f3full; // high bit set where byte >= 'A'
    const quint64 aboveZ = low7 + 0x2525252525252525ull; // high bit set where byte > 'Z'
    const quint64 upper = atLeastA & ~aboveZ & ~w & 0x8080808080808080ull;
    return w | (upper >> 2);
}

inline quint64 FoldedWord(const char *p, qsizetype n)
{
    quint64 w = 0;
    if (n == 8) {
        std::memcpy(&w, p, 8);
    } else {
        for (qsizetype i = 0; i < n; ++i)
            w |= quint64(uchar(p[i])) << (8 * i);
    }
    return Folded(w);
}

} // namespace detail

// Equal bytes, ASCII letters folded.
inline bool SameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (detail::AsciiLower(uchar(a[i])) != detail::AsciiLower(uchar(b[i])))
            return false;
    }
    return true;
}

// The seed of this process's name hash. A profile is outside input: with a hash fixed for every
// run, a file can be written whose thousands of names all land in one chain of a table, and one
// reading of it then takes seconds instead of milliseconds. Drawn once, on first use.
quint64 NameHashSeed();

// The one hash of names, under `seed`: names that sameName() finds equal hash alike. Any mix of the
// folded bytes will do, as the tables compare the names themselves. Short names, most of a
// profile's, are taken in two overlapping loads.
inline size_t NameHash(QByteArrayView name, quint64 seed)
{
    const char *p = name.data();
    const qsizetype n = name.size();
    quint64 h = 0x9e3779b97f4a7c15ull ^ seed ^ quint64(n);
    if (n >= 4 && n < 8) {
        quint32 head;
        quint32 tail;
        std::memcpy(&head, p, 4);
        std::memcpy(&tail, p + n - 4, 4);
        h ^= detail::Folded(quint64(head) | quint64(tail) << 32);
        h *= 0xff51afd7ed558ccdull;
    } else {
        qsizetype i = 0;
        for (; i + 8 <= n; i += 8) {
            h ^= detail::FoldedWord(p + i, 8);
            h *= 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        }
        if (i < n) {
            // The last eight bytes, overlapping the word before, when there are eight.
            h ^= n >= 8 ? detail::FoldedWord(p + n - 8, 8) : detail::FoldedWord(p + i, n - i);
            h *= 0xff51afd7ed558ccdull;
        }
    }
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return size_t(h);
}

inline size_t NameHash(QByteArrayView name)
{
    static const quint64 seed = NameHashSeed();
    return NameHash(name, seed);
}

// The first value stored under each name. The names are views: their bytes must outlive the table.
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
    bool insert(QByteArrayView name, Value value) { return insert(NameHash(name), name, value); }

    const Value *find(QByteArrayView name) const
    {
        const size_t hash = NameHash(name);
        for (size_t i = hash & (m_slots.size() - 1);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot &slot = m_slots[i];
            if (!slot.used)
                return nullptr;
            if (slot.hash == hash && SameName(slot.name, name))
                return &slot.value;
        }
    }

private:
    struct Slot
    {
        size_t hash = 0;
        QByteArrayView name;
        Value value {};
        bool used = false;
    };

    // Filling a section's table is most of a snapshot's own time; left to itself, gcc makes this
    // a call of its own, which costs the parse of a 64 KB profile a tenth of its time.
    BINDEX_ALWAYS_INLINE bool insert(size_t hash, QByteArrayView name, Value value)
    {
        if ((m_count + 1) * 4 > m_slots.size() * 3)
            grow();
        for (size_t i = hash & (m_slots.size() - 1);; i = (i + 1) & (m_slots.size() - 1)) {
            Slot &slot = m_slots[i];
            if (!slot.used) {
                slot = Slot { hash, name, value, true };
                ++m_count;
                return true;
            }
            if (slot.hash == hash && SameName(slot.name, name))
                return false;
        }
    }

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

// The first item of each name among items that come in order from a source read only as far as
// lookups need: a lookup of a name near the start reads little. The first lookup compares names
// as it reads; from the second on, the names read are indexed, so a name already passed is found
// without a walk. `Item` has a member `name`, in the form that is compared.
template <typename Item> class FirstOfName
{
public:
    // Room for about `expected` items before the list has to grow.
    explicit FirstOfName(size_t expected)
        : m_expected(expected)
    {
        m_items.reserve(expected);
    }

    // The first item called `name`, reading on with `next()`, which gives the next item or nothing
    // at the end. Valid until the next call.
    template <typename Next> Item *find(QByteArrayView name, Next next)
    {
        if (++m_lookups == 2) {
            m_index.emplace(std::max(m_items.size(), m_expected));
            for (size_t i = 0; i < m_items.size(); ++i)
                m_index->insert(m_items[i].name, i);
        }
        if (m_index) {
            if (const size_t *known = m_index->find(name))
                return &m_items[*known];
        }
        while (std::optional<Item> item = next()) {
            const size_t index = m_items.size();
            Item &added = m_items.emplace_back(std::move(*item));
            if (m_index && !m_index->insert(added.name, index))
                continue; // not the first item of its name
            if (SameName(added.name, name))
                return &added;
        }
        return nullptr;
    }

private:
    std::vector<Item> m_items; // every item read so far, in order
    std::optional<NameTable<size_t>> m_index;
    size_t m_expected;
    int m_lookups = 0;
};

} // namespace bindex
