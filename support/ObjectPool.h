#pragma once
// A pool of scene objects copied from one template. Pop hands out the oldest waiting copy (making
// one when none waits), Push takes a copy back: parked under Parent and hidden. In steady play
// nothing is made or destroyed, copies only move between the queue and their users.
//
//     Pooling::ObjectPool<Bullet> bullets(bulletTemplate, 4, &transform());
//     Bullet* b = bullets.Pop();          // shown; the caller places it
//     ...
//     bullets.Push(b);                    // hidden and parked again
//
// T is a component type; each item is the T on the root of its own copy. The pool holds items
// as Refs, so copies destroyed by other code read as gone. Pushing an item that is already
// waiting queues it twice (it could then be handed out twice): callers must not.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/World.h"

namespace Pooling {

template <class T>
class ObjectPool {
public:
    explicit ObjectPool(T* prefab, int initialCapacity = 0, platform::Transform* parent = nullptr) {
        _parent = parent;
        _prefab = prefab;
        SetCapacity(initialCapacity);
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    T* Prefab() const { return _prefab.Get(); }
    // Where waiting items are parked; nullptr parks them at the top level of their scene.
    platform::Transform* Parent() const { return _parent.Get(); }

    // Every tracked item, waiting or in use. Not a maximum: Pop grows the pool past it.
    int Capacity() const { return static_cast<int>(_pulledObjects.size()); }
    // Grows by making waiting items; shrinks by destroying waiting items oldest first, then items
    // in use from the oldest tracked one, even though their users still hold them.
    void SetCapacity(int value) {
        value = std::max(value, 0);
        while (Capacity() < value)
            CreateObject();
        while (Capacity() > value) {
            Entry victim;
            if (InactiveCount() >= 1) {
                victim = PopWaiting();
            } else {
                victim = _pulledObjects.front();
            }
            if (Exists(victim.item)) {
                RemoveObject(victim.item.Get());
            } else {
                // Destroyed by other code: there is nothing left to destroy, only the entry to
                // forget, so the shrink still ends.
                Forget(victim.id);
            }
        }
    }
    int InactiveCount() const { return static_cast<int>(_inactiveObjects.size() - _inactiveHead); }

    // Takes an item back, or adopts one the pool did not make. Gone items are ignored.
    void Push(const platform::Ref<T>& obj) {
        if (!Exists(obj))
            return;
        const Entry entry{obj, obj->Id()};
        if (!IsTracked(entry.id))
            _pulledObjects.push_back(entry);
        _inactiveObjects.push_back(entry);
        obj->transform().SetParent(Parent(), false);
        obj->gameObject().SetActive(false);
    }
    void Push(std::span<const platform::Ref<T>> objects) {
        for (const auto& obj : objects)
            Push(obj);
    }
    void Push(std::span<T* const> objects) {
        for (T* obj : objects)
            Push(platform::Ref<T>(obj));
    }

    // The oldest waiting item, made when none waits. Its position is left to the caller.
    T* Pop(bool autoEnable = true) {
        while (true) {
            if (InactiveCount() == 0) {
                if (Capacity() == INT_MAX)
                    throw std::length_error("ObjectPool: cannot grow past " + std::to_string(INT_MAX) +
                                            " items");
                SetCapacity(Capacity() + 1);
            }
            const Entry entry = PopWaiting();
            if (!Exists(entry.item)) {
                // Destroyed while it waited: its tracked entry stays, and the next item is taken
                // switched on, whatever was asked.
                autoEnable = true;
                continue;
            }
            if (autoEnable)
                entry.item->gameObject().SetActive(true);
            return entry.item.Get();
        }
    }

    // Destroys every tracked item.
    void Clear() { SetCapacity(0); }

    // Takes back every item that is out in use.
    void PushAll() {
        std::unordered_set<std::uint64_t> waiting;
        for (std::size_t i = _inactiveHead; i < _inactiveObjects.size(); ++i)
            waiting.insert(Key(_inactiveObjects[i].id));
        const std::vector<Entry> tracked = _pulledObjects;  // Push may append
        for (const Entry& entry : tracked) {
            if (waiting.insert(Key(entry.id)).second)
                Push(entry.item);
        }
    }

    // A routine for the caller to run (owner.StartRoutine(pool.DoCreateObject(n))): makes n items,
    // one per frame. The pool must outlive the routine.
    platform::Routine DoCreateObject(int capacity) {
        for (int made = 0; made < capacity;) {
            CreateObject();
            if (++made < capacity)
                co_await platform::NextFrame{};
        }
    }

private:
    // A tracked item with its id kept apart: a Ref to a destroyed object copies as an empty one,
    // and the pool must still tell its dead entries apart.
    struct Entry {
        platform::Ref<T> item;
        platform::ObjectId id;
    };

    static bool Exists(const platform::Ref<T>& obj) { return obj && !obj->gameObject().IsDestroyRequested(); }
    static std::uint64_t Key(platform::ObjectId id) {
        return (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
    }
    bool IsTracked(platform::ObjectId id) const {
        return std::any_of(_pulledObjects.begin(), _pulledObjects.end(),
                           [&](const Entry& e) { return e.id == id; });
    }
    // The oldest waiting entry, taken off the queue. The queue is a list read from _inactiveHead;
    // the taken front is given back to the list's spare room once it is half the list, so items
    // going round the pool never allocate.
    Entry PopWaiting() {
        Entry entry = std::move(_inactiveObjects[_inactiveHead++]);
        if (_inactiveHead == _inactiveObjects.size()) {
            _inactiveObjects.clear();
            _inactiveHead = 0;
        } else if (_inactiveHead * 2 >= _inactiveObjects.size()) {
            _inactiveObjects.erase(_inactiveObjects.begin(),
                                   _inactiveObjects.begin() + static_cast<std::ptrdiff_t>(_inactiveHead));
            _inactiveHead = 0;
        }
        return entry;
    }
    void Forget(platform::ObjectId id) {
        auto it = std::find_if(_pulledObjects.begin(), _pulledObjects.end(),
                               [&](const Entry& e) { return e.id == id; });
        if (it != _pulledObjects.end())
            _pulledObjects.erase(it);
    }

    T* CreateObject() {
        T* prefab = Prefab();
        if (prefab == nullptr)
            throw std::logic_error("ObjectPool: the template to copy items from is missing");
        platform::GameObject& copy = platform::World::Current().Instantiate(prefab->gameObject());
        T* item = copy.GetComponent<T>();
        if (item == nullptr)
            throw std::logic_error("ObjectPool: the copy of '" + prefab->gameObject().name +
                                   "' has no component of the pooled type on its root");
        Push(platform::Ref<T>(item));
        return item;
    }

    void RemoveObject(T* obj) {
        if (!Exists(obj))
            return;
        Forget(obj->Id());
        platform::World::Current().Destroy(obj->gameObject());
    }

    platform::Ref<T> _prefab;
    platform::Ref<platform::Transform> _parent;
    std::vector<Entry> _pulledObjects;
    std::vector<Entry> _inactiveObjects;
    std::size_t _inactiveHead = 0;
};

}  // namespace Pooling
