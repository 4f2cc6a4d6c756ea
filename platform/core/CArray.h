#pragma once

#include "platform/core/CInvalidArgException.h"

#include <climits>
#include <vector>

// A growable array of values. Elements move when the array grows, so a
// pointer to an element is good only until the next Add or RemoveAll. Every
// index is range-tested: outside 0 .. GetSize() - 1 throws a new
// CInvalidArgException.
template <typename T, typename ARG = const T&>
class CArray {
public:
    CArray() = default;
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }

    // Appends a copy of item and returns its index.
    int Add(ARG item) {
        if (m_items.size() >= static_cast<std::size_t>(INT_MAX)) {
            throw new CInvalidArgException(L"the array is full");
        }
        m_items.push_back(item);
        return GetSize() - 1;
    }

    // Destroys every element and releases the storage.
    void RemoveAll() { std::vector<T>().swap(m_items); }

    T& ElementAt(int i) { return m_items[Checked(i)]; }
    const T& ElementAt(int i) const { return m_items[Checked(i)]; }
    T& GetAt(int i) { return ElementAt(i); }
    const T& GetAt(int i) const { return ElementAt(i); }
    T& operator[](int i) { return ElementAt(i); }
    const T& operator[](int i) const { return ElementAt(i); }

private:
    std::size_t Checked(int i) const {
        if (i < 0 || i >= GetSize()) {
            throw new CInvalidArgException();
        }
        return static_cast<std::size_t>(i);
    }

    std::vector<T> m_items;
};
