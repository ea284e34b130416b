#pragma once
// A map whose keys enumerate in the order they were first inserted. A state's permitted triggers
// are listed in the order they were first permitted, which decides the text of
// StateMachine::ToString() and the order of StateMachine::permittedTriggers().
//
// Keys that are enumerators or integers with a small non-negative value (below kDirectKeys) are
// found by indexing a table with the value: the game's triggers are such enumerators, and Fire
// looks one up on every call, so the common path does no hashing. Other keys go to a hash map.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tessark::StateMachine {

template <class K, class V>
class InsertionOrderedMap {
public:
    static constexpr std::size_t kDirectKeys = 64;

    // The value of key, default-made and appended when the key is new.
    V& operator[](const K& key) {
        const std::size_t slot = DirectSlot(key);
        if (slot < kDirectKeys) {
            if (slot >= _direct.size())
                _direct.resize(slot + 1, kAbsent);
            if (_direct[slot] == kAbsent) {
                _direct[slot] = static_cast<std::uint32_t>(_values.size());
                Append(key);
            }
            return _values[_direct[slot]];
        }
        auto [it, inserted] = _index.try_emplace(key, _values.size());
        if (inserted)
            Append(key);
        return _values[it->second];
    }

    // The value of key, or null when the key is absent. Never allocates.
    [[gnu::always_inline]] const V* Find(const K& key) const {
        const std::size_t slot = DirectSlot(key);
        if (slot < kDirectKeys) {
            if (slot >= _direct.size() || _direct[slot] == kAbsent)
                return nullptr;
            return &_values[_direct[slot]];
        }
        return FindHashed(key);
    }

    bool Contains(const K& key) const { return Find(key) != nullptr; }

    // Keys in first-insertion order; values()[i] belongs to keys()[i].
    const std::vector<K>& keys() const { return _keys; }
    const std::vector<V>& values() const { return _values; }
    std::size_t size() const { return _keys.size(); }

private:
    static constexpr std::uint32_t kAbsent = UINT32_MAX;

    // The key's position in the direct table, or kDirectKeys and above for a key kept in the
    // hash map.
    static std::size_t DirectSlot(const K& key) {
        if constexpr (std::is_enum_v<K> || (std::is_integral_v<K> && !std::is_same_v<K, bool>)) {
            using Raw = std::conditional_t<std::is_enum_v<K>, std::underlying_type<K>, std::type_identity<K>>;
            using Unsigned = std::make_unsigned_t<typename Raw::type>;
            // A negative value turns into a large one and so goes to the hash map.
            const auto value = static_cast<Unsigned>(static_cast<typename Raw::type>(key));
            return value < kDirectKeys ? static_cast<std::size_t>(value) : kDirectKeys;
        } else {
            (void)key;
            return kDirectKeys;
        }
    }

    const V* FindHashed(const K& key) const {
        if (_index.empty())
            return nullptr;
        const auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_values[it->second];
    }

    void Append(const K& key) {
        _keys.push_back(key);
        _values.emplace_back();
    }

    std::vector<std::uint32_t> _direct;
    std::unordered_map<K, std::size_t> _index;
    std::vector<K> _keys;
    std::vector<V> _values;
};

}  // namespace Tessark::StateMachine
