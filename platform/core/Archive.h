#pragma once
// One list of a component's editor fields, read and written through an Archive.
//
// A component lists each field once in `void Fields(Archive& ar)`:
//     ar("maxHealth", maxHealth);
//     ar("Agent", Agent);            // Ref<T>: a reference to another object or component
//     ar("kind", kind);              // enum with EnumNames<E> specialised
//     ar("steps", steps);            // std::vector of values or records
//     ar("settings", settings);      // a record: any type with its own Fields(Archive&)
// The scene loader reads fields from a file through it, copies of templates are made through it,
// and tools list fields through it, so a field is never named twice.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace platform {

// The names of an enumeration's values, for the scene files. Specialise for each enum used as a
// field: template <> struct EnumNames<UnitKind> { static constexpr std::array<std::string_view, 2>
// names{"Melee", "Range"}; }; values are taken to be 0, 1, 2, ... in that order.
template <class E>
struct EnumNames;

// A Ref<T> field as the archives see it: where it points and how to point it elsewhere, with the
// type check done here rather than in the handle. Made by Archive::operator() in a component's
// Fields(), where T is complete; lives only for the call it is passed to.
class RefField {
public:
    template <class T>
    explicit RefField(Ref<T>& ref)
        : ref_(&ref),
          get_([](const void* r) { return static_cast<const Ref<T>*>(r)->GetObject(); }),
          assign_([](void* r, Object* target) {
              if (target == nullptr) {
                  *static_cast<Ref<T>*>(r) = nullptr;
                  return true;
              }
              T* typed = dynamic_cast<T*>(target);
              if (typed == nullptr)
                  return false;
              *static_cast<Ref<T>*>(r) = typed;
              return true;
          }),
          typeName_(&TypeNameOf<T>) {}

    // The referenced object, or nullptr when none or destroyed.
    Object* GetObject() const { return get_(ref_); }
    // Points the reference at `target` (nullptr for none). Fails, returning false and leaving the
    // reference unchanged, when the target is not of the referenced type.
    bool Assign(Object* target) const { return assign_(ref_, target); }
    // The referenced type's name, for error messages.
    std::string_view TargetTypeName() const { return typeName_(); }

private:
    // Type names for references: components report their registered name, other types give a
    // readable fallback.
    template <class T>
    static std::string_view TypeNameOf() {
        if constexpr (requires { T::kTypeName; }) {
            return T::kTypeName;
        } else {
            return "object";
        }
    }

    void* ref_;
    Object* (*get_)(const void*);
    bool (*assign_)(void*, Object*);
    std::string_view (*typeName_)();
};

template <class T>
inline constexpr bool kIsRef = false;
template <class T>
inline constexpr bool kIsRef<Ref<T>> = true;

class Archive {
public:
    virtual ~Archive() = default;

    // True when the archive writes into the object (loading, copying); false when it reads from it.
    virtual bool IsLoading() const = 0;

    virtual void Value(std::string_view name, bool& v) = 0;
    virtual void Value(std::string_view name, int& v) = 0;
    virtual void Value(std::string_view name, float& v) = 0;
    virtual void Value(std::string_view name, std::string& v) = 0;
    virtual void Value(std::string_view name, Vector2& v) = 0;
    virtual void Value(std::string_view name, Vector3& v) = 0;
    virtual void Value(std::string_view name, Vector4& v) = 0;
    virtual void Value(std::string_view name, Color& v) = 0;
    virtual void Reference(std::string_view name, const RefField& ref) = 0;
    virtual void Enum(std::string_view name, int& value, std::span<const std::string_view> names) = 0;

    // A nested record; returns false when loading and the record is absent (fields keep defaults).
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
    // A list. When loading, `count` is set to the number of elements present (0 when absent);
    // when saving, it gives the number of elements. Elements are visited with an empty name.
    virtual void BeginList(std::string_view name, std::size_t& count) = 0;
    virtual void EndList() = 0;

    // Generic entry point used by Fields().
    template <class T>
    void operator()(std::string_view name, T& field) {
        if constexpr (std::is_enum_v<T>) {
            int raw = static_cast<int>(field);
            Enum(name, raw, std::span<const std::string_view>(EnumNames<T>::names));
            field = static_cast<T>(raw);
        } else if constexpr (kIsRef<T>) {
            Reference(name, RefField(field));
        } else if constexpr (requires(T & t, Archive & a) { t.Fields(a); }) {
            if (BeginRecord(name)) {
                field.Fields(*this);
                EndRecord();
            }
        } else {
            Value(name, field);
        }
    }

    template <class T>
    void operator()(std::string_view name, std::vector<T>& list) {
        std::size_t count = list.size();
        BeginList(name, count);
        if (IsLoading())
            list.resize(count);
        for (auto& element : list)
            (*this)(std::string_view{}, element);
        EndList();
    }
};

}  // namespace platform
