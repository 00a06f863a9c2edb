/*
 * Each slot owns one reference: the adding methods retain the object, and the removing ones
 * release it after its slot is gone, since a release may destroy the object and run code that
 * comes back to this list. Null pointers are dropped on entry, so the lookups can return null for
 * an index that is out of range. Code that edits through data() bypasses this and must keep the
 * counts itself.
 */
#pragma once
// A list of Ref-derived pointers that retains what it holds; a copy retains
// again, so a copy is a snapshot that keeps every member alive.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

template <typename T> class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    Vector(std::initializer_list<T> items) {
        _data.reserve(items.size());
        for (T item : items)
            pushBack(item);
    }
    Vector(const Vector& other) : _data(other._data) { retainAll(); }
    Vector(Vector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            // The copy retains the new members before the old ones are released at its
            // destruction, so an object present in both lists does not fall to zero references in
            // between.
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            clear();
            _data.swap(other._data);
        }
        return *this;
    }
    ~Vector() { clear(); }

    void swap(Vector& other) noexcept { _data.swap(other._data); }
    void reserve(size_t n) { _data.reserve(n); }

    void pushBack(T object) {
        if (!object) return;
        object->retain();
        _data.push_back(object);
    }
    void insert(size_t index, T object) {
        if (!object) return;
        object->retain();
        // An index past the end appends: index 9 in a list of 3 becomes position 3.
        _data.insert(_data.begin() + static_cast<std::ptrdiff_t>(std::min(index, _data.size())), object);
    }
    void erase(size_t index) {
        if (index >= _data.size()) return;
        T object = _data[index];
        _data.erase(_data.begin() + static_cast<std::ptrdiff_t>(index));
        object->release();
    }
    iterator erase(iterator it) {
        T object = *it;
        auto next = _data.erase(it);
        object->release();
        return next;
    }
    // Removes the first match only; a duplicate keeps its slot and its reference.
    void eraseObject(T object) {
        auto it = std::find(_data.begin(), _data.end(), object);
        if (it != _data.end()) erase(it);
    }
    void popBack() {
        // On an empty list size() - 1 would wrap round to the largest size_t.
        if (!_data.empty()) erase(_data.size() - 1);
    }
    void clear() {
        // The members move to a local list first, so a destructor that runs during the releases
        // sees this one already empty.
        std::vector<T> old;
        old.swap(_data);
        for (T object : old)
            object->release();
    }

    T at(size_t index) const { return index < _data.size() ? _data[index] : nullptr; }
    T front() const { return _data.empty() ? nullptr : _data.front(); }
    T back() const { return _data.empty() ? nullptr : _data.back(); }
    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    bool contains(T object) const { return std::find(_data.begin(), _data.end(), object) != _data.end(); }
    long indexOf(T object) const {
        auto it = std::find(_data.begin(), _data.end(), object);
        return it == _data.end() ? -1 : static_cast<long>(it - _data.begin());
    }

    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }

    // Raw access for ordered insertion by the node tree (members stay retained).
    std::vector<T>& data() { return _data; }
    const std::vector<T>& data() const { return _data; }

private:
    void retainAll() {
        for (T object : _data)
            object->retain();
    }
    std::vector<T> _data;
};

} // namespace engine
