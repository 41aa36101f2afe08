#pragma once
// Finding profile names fast. Names compare as bytes with ASCII letters folded to lower case; a
// caller that wants other letters folded hands in names it has folded itself. A snapshot of a
// profile builds its tables once and then only looks names up, so the tables are open addressing
// over one array, with nothing to remove.

#include <QByteArrayView>

#include <algorithm>
#include <optional>
#include <vector>

namespace bindex {

// Equal bytes, ASCII letters folded.
bool sameName(QByteArrayView a, QByteArrayView b);

// The one hash of names: names that sameName() finds equal hash alike.
size_t nameHash(QByteArrayView name);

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
    bool insert(QByteArrayView name, Value value) { return insert(nameHash(name), name, value); }

    const Value *find(QByteArrayView name) const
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
    struct Slot
    {
        size_t hash = 0;
        QByteArrayView name;
        Value value {};
        bool used = false;
    };

    bool insert(size_t hash, QByteArrayView name, Value value)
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
            if (slot.hash == hash && sameName(slot.name, name))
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
            if (sameName(added.name, name))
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
