/*
 * Keeps one process-wide table from type name and method name to a callable, filled by Register()
 * through Add() and read when buttons check or run a binding.
 */
#include "platform/ui/ButtonMethods.h"

namespace platform {

ButtonMethods::Table& ButtonMethods::Methods() {
    // Built on first use, so registrations made during static initialization find it ready.
    static Table table;
    return table;
}

void ButtonMethods::Add(std::string_view typeName, std::string_view method, Invoker invoker) {
    // Registering the same pair again replaces the earlier invoker.
    Methods()[{std::string(typeName), std::string(method)}] = std::move(invoker);
}

const ButtonMethods::Invoker* ButtonMethods::Find(std::string_view typeName, std::string_view method) {
    const Table& table = Methods();
    auto it = table.find(std::pair<std::string, std::string>(typeName, method));
    return it != table.end() ? &it->second : nullptr;
}

std::vector<std::string> ButtonMethods::MethodsOf(std::string_view typeName) {
    std::vector<std::string> names;
    for (const auto& [key, invoker] : Methods()) {
        if (key.first == typeName)
            names.push_back(key.second);
    }
    return names;
}

}  // namespace platform
