/*
 * Builds a JSON tree from the calls a type's Fields() list makes. Put adds each value to the
 * innermost open container, the last pointer in open_, so every Begin needs its matching End.
 */
#include "platform/scenes/FieldWriter.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
namespace {

std::string DefaultName(const Object& target) {
    if (const auto* object = dynamic_cast<const GameObject*>(&target))
        return object->name;
    if (const auto* component = dynamic_cast<const Component*>(&target))
        return component->gameObject().name + "/" + std::string(component->TypeName());
    return "?";
}

}  // namespace

// open_ starts with a pointer to this object's own root_, so a copied writer would still write
// into the original.
FieldWriter::FieldWriter(ReferenceNamer namer) : namer_(namer ? std::move(namer) : DefaultName) {
    open_.push_back(&root_);
}

nlohmann::ordered_json& FieldWriter::Put(std::string_view name, nlohmann::ordered_json value) {
    nlohmann::ordered_json& into = *open_.back();
    // List elements have no key, so the name is dropped.
    if (into.is_array()) {
        into.push_back(std::move(value));
        return into.back();
    }
    return into[std::string(name)] = std::move(value);
}

void FieldWriter::Reference(std::string_view name, const RefField& ref) {
    const Object* target = ref.GetObject();
    // A null reference is written as JSON null.
    Put(name,
        target != nullptr ? nlohmann::ordered_json{{"ref", namer_(*target)}} : nlohmann::ordered_json());
}

void FieldWriter::Enum(std::string_view name, int& value, std::span<const std::string_view> names) {
    if (value >= 0 && static_cast<std::size_t>(value) < names.size())
        Put(name, std::string(names[static_cast<std::size_t>(value)]));
    else
        Put(name, value);  // not a named value; written as its number so nothing is hidden
}

bool FieldWriter::BeginRecord(std::string_view name) {
    // The pointer stays valid because the parent gains no further members until this record is
    // closed.
    open_.push_back(&Put(name, nlohmann::ordered_json::object()));
    return true;
}

void FieldWriter::BeginList(std::string_view name, std::size_t&) {
    open_.push_back(&Put(name, nlohmann::ordered_json::array()));
}

}  // namespace platform
