#pragma once
// Identity and liveness of scene objects and components.
//
// Every GameObject and Component registers in one slot table and gets an ObjectId (slot index
// plus generation). A Ref<T> is that id plus a cached pointer: once the object is destroyed the
// slot's generation moves on and the Ref reads as none instead of dangling.
//
// Ref<T> is a plain value (trivially copyable, no virtual functions), so a header can hold a
// Ref<T> member with T only declared; T has to be complete only where a Ref is pointed at an
// object. Scene files and template copies set Ref fields through the Archive (RefField), never
// through the handle itself.

#include <cstdint>
#include <type_traits>

namespace platform {

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never issued: a default ObjectId names nothing
    bool operator==(const ObjectId&) const = default;
};

class Object;

namespace object_slots {

// The slot table every object registers in (Object.cpp keeps it), mirrored here so that Find,
// which resolves every Ref many times a frame, is read inline.
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};
struct Table {
    const Slot* slots = nullptr;
    std::uint32_t count = 0;
};
inline constinit Table table;

}  // namespace object_slots

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

    // The live object with this id, or nullptr once it has been destroyed.
    static Object* Find(ObjectId id) {
        const object_slots::Table& t = object_slots::table;
        if (id.generation == 0 || id.index >= t.count)
            return nullptr;
        const object_slots::Slot& slot = t.slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static bool IsLive(ObjectId id) { return Find(id) != nullptr; }

private:
    ObjectId id_;
};

// A non-owning handle that reads as none once its object is destroyed. T may be an interface
// (IAttackable) implemented by a component.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), id_(IdOf(target)) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.Get())) {}
    // Copies keep the id even of a dead object, so containers of Refs can still tell their dead
    // entries apart.

    T* Get() const { return Object::IsLive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Two handles are equal when they name the same object, alive or not: handles to two objects
    // that both died stay apart (a list of Refs can still find its own dead entry), and a handle
    // stays equal to its copies. Against a pointer or nullptr a handle compares what it reads as,
    // so `ref == nullptr` asks whether the object is gone.
    bool operator==(const Ref& other) const { return id_ == other.id_; }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // The id it was last pointed at (kept after the object died).
    ObjectId Id() const { return id_; }
    // The referenced object as an Object, or nullptr once it is gone.
    Object* GetObject() const { return Object::Find(id_); }
    bool IsNone() const { return Get() == nullptr; }

private:
    static ObjectId IdOf(T* target) {
        if (target == nullptr)
            return {};
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(target)->Id();
        } else {
            const Object* object = dynamic_cast<const Object*>(target);
            return object != nullptr ? object->Id() : ObjectId{};
        }
    }

    T* ptr_ = nullptr;
    ObjectId id_;
};

}  // namespace platform
