#pragma once
// Identity and liveness of scene objects and components.
//
// Every GameObject and Component registers in one slot table and gets an ObjectId (slot index
// plus generation). A Ref<T> keeps the id beside the pointer, so once the object is destroyed
// the slot's generation moves on and the Ref reads as none instead of dangling.

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace platform {

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never issued: a default ObjectId names nothing
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

    // The live object with this id, or nullptr once it has been destroyed.
    static Object* Find(ObjectId id);

private:
    ObjectId id_;
};

// Type-erased part of Ref<T>, used by the field archives to read and write references.
class RefBase {
public:
    virtual ~RefBase() = default;

    Object* GetObject() const { return ptr_ != nullptr && Object::Find(id_) == ptr_ ? ptr_ : nullptr; }
    ObjectId Id() const { return id_; }
    bool IsNone() const { return GetObject() == nullptr; }

    // Points the reference at `target` (nullptr for none). Fails, returning false and leaving the
    // reference unchanged, when the target is not of the referenced type.
    virtual bool Assign(Object* target) = 0;
    // The referenced type's name, for error messages.
    virtual std::string_view TargetTypeName() const = 0;

protected:
    void Set(Object* target) {
        ptr_ = target;
        id_ = target != nullptr ? target->Id() : ObjectId{};
    }

private:
    Object* ptr_ = nullptr;
    ObjectId id_;
};

template <class T>
std::string_view TypeNameOf();

// A non-owning handle that reads as none once its object is destroyed. T may be an interface
// (IAttackable) implemented by a component.
template <class T>
class Ref final : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Point(target); }
    Ref(T& target) { Point(&target); }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other) {
        Point(other.Get());
    }
    // Copies keep the id even of a dead object, so containers of Refs can still tell their dead
    // entries apart.
    Ref(const Ref& other) = default;
    Ref& operator=(const Ref& other) = default;

    T* Get() const { return GetObject() != nullptr ? typed_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    bool Assign(Object* target) override {
        if (target == nullptr) {
            Point(nullptr);
            return true;
        }
        T* typed = dynamic_cast<T*>(target);
        if (typed == nullptr)
            return false;
        Point(typed);
        return true;
    }
    std::string_view TargetTypeName() const override { return TypeNameOf<T>(); }

private:
    void Point(T* target) {
        typed_ = target;
        if constexpr (std::is_base_of_v<Object, T>) {
            Set(target);
        } else {
            Set(target == nullptr ? nullptr : dynamic_cast<Object*>(target));
        }
    }

    T* typed_ = nullptr;
};

// Type names for references: components report their registered name, other types give a
// readable fallback. Specialised by SKYHAND_COMPONENT.
template <class T>
std::string_view TypeNameOf() {
    if constexpr (requires { T::kTypeName; }) {
        return T::kTypeName;
    } else {
        return "object";
    }
}

}  // namespace platform
