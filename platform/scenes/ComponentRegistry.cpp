/*
 * Keeps one factory per component type name in a name-sorted map, which lookups and creation read,
 * and derives from it a cached text identifying the whole set.
 */
#include "platform/scenes/ComponentRegistry.h"

#include <stdexcept>

namespace platform {

void ComponentRegistry::Add(std::string name, std::string typeId, Factory make) {
    auto it = entries_.find(name);
    if (it != entries_.end()) {
        // The entry already there stays, so a repeat leaves the map and the signature untouched.
        if (it->second.typeId == typeId)
            return;
        throw std::logic_error("two component types are registered as '" + name + "'");
    }
    entries_.emplace(std::move(name), Entry{std::move(typeId), std::move(make)});
    // ReadScene puts the signature in its key, so a stale text would let it match scenes kept for
    // the smaller set.
    signature_.clear();
}

const std::string& ComponentRegistry::Signature() const {
    if (signature_.empty()) {
        // The prefix keeps an empty registry's text non-empty, since empty means not built yet.
        signature_ = "components:";
        for (const auto& [name, entry] : entries_) {
            signature_ += name;
            signature_ += '=';
            signature_ += entry.typeId;
            signature_ += ';';
        }
    }
    return signature_;
}

bool ComponentRegistry::Contains(std::string_view typeName) const {
    return entries_.find(typeName) != entries_.end();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
    auto it = entries_.find(typeName);
    return it != entries_.end() ? it->second.make() : nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : entries_)
        names.push_back(name);
    return names;
}

}  // namespace platform
