#pragma once
// The methods a button can be bound to in the editor, by component type and method name:
//     ButtonMethods::Register<ResultWindow>("OnNextButtonClick", &ResultWindow::OnNextButtonClick);
// Types register their methods at start-up, next to their component registration, so a scene's
// binding to a method that does not exist fails when the scene loads.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class ButtonMethods {
public:
    using Invoker = std::function<void(Component&)>;

    template <class T>
    static void Register(std::string_view method, void (T::*function)()) {
        Add(T::kTypeName, method, [function](Component& target) {
            if (auto* typed = dynamic_cast<T*>(&target))
                (typed->*function)();
        });
    }

    // The method `method` of components whose type name is `typeName`, or nullptr.
    static const Invoker* Find(std::string_view typeName, std::string_view method);
    // The method names registered for a type, sorted (for error messages).
    static std::vector<std::string> MethodsOf(std::string_view typeName);

private:
    static void Add(std::string_view typeName, std::string_view method, Invoker invoker);
    using Table = std::map<std::pair<std::string, std::string>, Invoker, std::less<>>;
    static Table& Methods();
};

}  // namespace platform
