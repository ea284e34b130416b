#pragma once
// A hash map whose keys enumerate in the order they were first inserted. A state's permitted
// triggers are listed in the order they were first permitted, which decides the text of
// StateMachine::ToString() and the order of StateMachine::permittedTriggers().

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tessark::StateMachine {

template <class K, class V>
class InsertionOrderedMap {
public:
    // The value of key, default-made and appended when the key is new.
    V& operator[](const K& key) {
        auto [it, inserted] = _index.try_emplace(key, _values.size());
        if (inserted) {
            _keys.push_back(key);
            _values.emplace_back();
        }
        return _values[it->second];
    }

    // The value of key, or null when the key is absent. Never allocates.
    const V* Find(const K& key) const {
        const auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_values[it->second];
    }

    bool Contains(const K& key) const { return _index.find(key) != _index.end(); }

    // Keys in first-insertion order; values()[i] belongs to keys()[i].
    const std::vector<K>& keys() const { return _keys; }
    const std::vector<V>& values() const { return _values; }
    std::size_t size() const { return _keys.size(); }

private:
    std::unordered_map<K, std::size_t> _index;
    std::vector<K> _keys;
    std::vector<V> _values;
};

}  // namespace Tessark::StateMachine
