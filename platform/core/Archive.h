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
    virtual void Reference(std::string_view name, RefBase& ref) = 0;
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
        } else if constexpr (std::is_base_of_v<RefBase, T>) {
            Reference(name, field);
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
