#pragma once
// Reads a component's (or any record's) editor fields from a JSON object through its
// Fields(Archive&) list.
//
// Values in the file:
//   bool true/false; int a whole number; float any number; string "text";
//   Vector2/3/4 [x, y, z(, w)]; Color [r, g, b(, a)] or {"r": .., "g": .., "b": .., "a": ..};
//   enum the value's name ("Melee"); list [ ... ]; record { field: value, ... };
//   reference {"ref": "hero_1/Character"} or null for none.
// A field that is absent keeps the value it has (the type's default, or a template's value when
// an override is read on top). A field the type does not list, a value of the wrong kind and an
// unknown enum name are AssetErrors "file:line:column: Type.field: problem".
//
// References cannot be resolved while one component is read: the reader hands each one, with
// the path of its field ("target", "steps[2].target"), to the caller's table, and the scene
// parser resolves them once the whole file is read.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/json/JsonValue.h"

namespace platform {

// A reference as written, waiting to be resolved.
struct ReferenceSpec {
    std::string target;  // "hero_1/Character", "#self"; empty for none (null)
    std::string file;    // where it is written, for errors
    json::Position position;
    std::string field;  // "Character.Agent"
    int scope = 0;      // whose ids it names; the caller's tag
};

// Field path ("steps[2].target") -> reference; a later read of the same field replaces it.
using ReferenceTable = std::map<std::string, ReferenceSpec>;

class FieldReader final : public Archive {
public:
    struct Options {
        // Members of the object that are not fields (a component entry's "type"), skipped by the
        // unknown-field check.
        std::set<std::string, std::less<>> ignoredKeys;
        // Where references go; nullptr makes a reference in the data an error.
        ReferenceTable* references = nullptr;
        int scope = 0;
    };

    // `typeName` starts the field names in errors ("Character" -> "Character.maxHealth").
    FieldReader(const json::Value& object, std::string file, std::string typeName, Options options);

    // Reads `target.Fields(*this)` and then checks for fields the type does not list.
    template <class T>
    void Read(T& target) {
        target.Fields(*this);
        Finish();
    }
    // The unknown-field check of the outermost object, for callers that call Fields() themselves.
    void Finish();

    bool IsLoading() const override { return true; }
    void Value(std::string_view name, bool& v) override;
    void Value(std::string_view name, int& v) override;
    void Value(std::string_view name, float& v) override;
    void Value(std::string_view name, std::string& v) override;
    void Value(std::string_view name, Vector2& v) override;
    void Value(std::string_view name, Vector3& v) override;
    void Value(std::string_view name, Vector4& v) override;
    void Value(std::string_view name, Color& v) override;
    void Reference(std::string_view name, const RefField& ref) override;
    void Enum(std::string_view name, int& value, std::span<const std::string_view> names) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    void BeginList(std::string_view name, std::size_t& count) override;
    void EndList() override;

private:
    struct Frame {
        const json::Value* container;  // nullptr for a list that is absent
        std::string path;
        bool isList = false;
        std::size_t nextIndex = 0;
        std::vector<bool> used;          // per member, for objects
        std::vector<std::string> names;  // the fields the type asked for, for the hint
    };
    struct Found {
        const json::Value* value = nullptr;  // nullptr: absent
        std::string path;
    };

    Found Next(std::string_view name);
    [[noreturn]] void Fail(const json::Value& at, const std::string& path, const std::string& problem) const;
    void CheckUnknown(const Frame& frame) const;
    float Number(const json::Value& v, const std::string& path) const;
    template <class V>
    void Floats(std::string_view name, V& out, const char* shape);

    std::string file_;
    std::string typeName_;
    Options options_;
    std::vector<Frame> frames_;
};

}  // namespace platform
