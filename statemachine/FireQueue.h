#pragma once
// The machine's first-in first-out queue of triggers. A ring buffer that keeps its capacity, so
// that steady-state firing allocates nothing; it grows (doubling) only when more triggers wait at
// once than ever before. The capacity is a power of two, so wrapping round is a mask, not a
// division.

#include <cstddef>
#include <utility>
#include <vector>

namespace Tessark::StateMachine {

template <class T>
class FireQueue {
public:
    explicit FireQueue(std::size_t capacity = 8) : _items(RoundUpToPowerOfTwo(capacity)) {}

    bool empty() const { return _count == 0; }
    std::size_t size() const { return _count; }
    std::size_t capacity() const { return _items.size(); }

    // The oldest waiting item. The queue must not be empty.
    const T& front() const { return _items[_head]; }

    void push_back(T item) {
        if (_count == _items.size())
            Grow();
        _items[(_head + _count) & (_items.size() - 1)] = std::move(item);
        ++_count;
    }

    // Removes the oldest item. The queue must not be empty.
    void pop_front() {
        _head = (_head + 1) & (_items.size() - 1);
        --_count;
    }

    void clear() {
        _head = 0;
        _count = 0;
    }

private:
    static std::size_t RoundUpToPowerOfTwo(std::size_t n) {
        std::size_t capacity = 1;
        while (capacity < n)
            capacity *= 2;
        return capacity;
    }

    void Grow() {
        std::vector<T> larger(_items.size() * 2);
        for (std::size_t i = 0; i < _count; ++i)
            larger[i] = std::move(_items[(_head + i) & (_items.size() - 1)]);
        _items.swap(larger);
        _head = 0;
    }

    std::vector<T> _items;
    std::size_t _head = 0;
    std::size_t _count = 0;
};

}  // namespace Tessark::StateMachine
