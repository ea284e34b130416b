#pragma once
// The component types scene files may name, each with a factory. Registration is explicit: each
// library exposes a RegisterXxxComponents(ComponentRegistry&) function and the application calls
// them at start-up, so what a scene may contain never depends on link order.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    // Registers T under T::kTypeName (set by SKYHAND_COMPONENT). Registering the same type again
    // is harmless; another type under a name already taken is a std::logic_error.
    template <class T>
    void Register() {
        Add(std::string(T::kTypeName), typeid(T).name(), [] { return std::make_unique<T>(); });
    }

    bool Contains(std::string_view typeName) const;
    // A new component of the named type, or nullptr when the name is not registered.
    std::unique_ptr<Component> Create(std::string_view typeName) const;
    // Registered names, sorted.
    std::vector<std::string> Names() const;
    // Every registered name with the type it makes, in one text: registries with the same text
    // make the same components from the same scene file.
    const std::string& Signature() const;

private:
    struct Entry {
        std::string typeId;
        Factory make;
    };
    void Add(std::string name, std::string typeId, Factory make);

    std::map<std::string, Entry, std::less<>> entries_;
    mutable std::string signature_;  // empty until asked for after a change
};

}  // namespace platform
