#pragma once
// The growable list of the save record. Besides its entries it keeps what the file stores for every list: the
// length of the backing array (its capacity) and a change counter, both kept the way the standard generic list
// named in the file keeps them:
// - a new list has capacity 0; an Add into a full list grows it to 4, then doubles it;
// - every Add, Set and Clear counts one change (the counter wraps past INT_MAX); Clear keeps the capacity;
// - a list read from a file keeps the capacity and counter it was stored with.
// The capacity is only a number here: nothing is allocated for slots beyond the entries (except what
// ReserveStorage asks for, which the file never sees).

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace game {

template <class T> class List {
public:
    List() = default;
    List(std::initializer_list<T> items) {
        for (const T& item : items) Add(item);
    }

    // A list as stored in a file; the caller has checked that the entries fit the capacity.
    static List FromStored(std::vector<T> items, std::int32_t capacity, std::int32_t version) {
        assert(items.size() <= std::size_t(capacity));
        List list;
        list.m_items = std::move(items);
        list.m_capacity = capacity;
        list.m_version = version;
        return list;
    }

    int Count() const { return int(m_items.size()); }
    std::int32_t Capacity() const { return m_capacity; }
    std::int32_t Version() const { return m_version; }

    const T& operator[](int index) const {
        assert(index >= 0 && index < Count());
        return m_items[index];
    }
    // Changes an entry in place without counting a change of the list, as changing a member of an object held
    // by the list does not; replacing an entry is Set.
    T& Edit(int index) {
        assert(index >= 0 && index < Count());
        return m_items[index];
    }

    void Set(int index, T value) {
        assert(index >= 0 && index < Count());
        m_items[index] = std::move(value);
        CountChange();
    }

    void Add(T value) {
        if (Count() == m_capacity) {
            constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
            m_capacity = m_capacity == 0 ? 4 : m_capacity > kMax / 2 ? kMax : m_capacity * 2;
        }
        m_items.push_back(std::move(value));
        CountChange();
    }

    void Clear() {
        m_items.clear();
        CountChange();
    }

    void ReserveStorage(int count) { m_items.reserve(static_cast<std::size_t>(std::max(count, 0))); }

    // Becomes a new list (no entries, capacity 0, no changes counted) in the storage it already has.
    List& Renew() {
        m_items.clear();
        m_capacity = 0;
        m_version = 0;
        return *this;
    }

    bool Contains(const T& value) const { return std::find(m_items.begin(), m_items.end(), value) != m_items.end(); }

    const std::vector<T>& Items() const { return m_items; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    bool operator==(const List&) const = default;

private:
    std::vector<T> m_items;
    std::int32_t m_capacity = 0;
    // The counter wraps as the file's writer's does; a stored INT_MAX must not overflow on the next change.
    void CountChange() { m_version = std::int32_t(std::uint32_t(m_version) + 1u); }

    std::int32_t m_version = 0;
};

}  // namespace game
