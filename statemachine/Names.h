#pragma once
// How the machine turns a state or a trigger into text, for its log lines, its error messages and
// StateMachine::ToString().
//
// The customisation point is a free function ToString(value), found by argument-dependent lookup
// in the namespace of the type, returning anything a std::string can be built from (a
// std::string_view, a const char*, a std::string). The game's enumerations provide one that
// returns the enumerator's name:
//
//     enum class GameStates { Default, AnyState, Loading };
//     constexpr std::string_view ToString(GameStates s) { switch (s) { ... } }
//
// Without such a function, types convertible to std::string_view are used as they are and
// arithmetic types print as numbers. Anything else, notably an enumeration without a ToString, is
// a compile error: a log line that reads "CURRENT STATE 3" would go unnoticed for too long.

#include <string>
#include <string_view>
#include <type_traits>

namespace Tessark::StateMachine {

namespace names_detail {

// Hides any ToString of the enclosing namespaces, so only the one of the value's own namespace
// (found by argument-dependent lookup) is considered.
void ToString() = delete;

template <class T>
concept HasToString = requires(const T& value) {
    std::string(ToString(value));
};

template <class>
inline constexpr bool kAlwaysFalse = false;

template <class T>
std::string Name(const T& value) {
    if constexpr (HasToString<T>) {
        return std::string(ToString(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return std::to_string(value);
    } else {
        static_assert(kAlwaysFalse<T>,
                      "Give this state or trigger type a ToString(value) in its own namespace that returns "
                      "its name (see statemachine/Names.h)");
    }
}

}  // namespace names_detail

// The text of a state or trigger, as the machine writes it.
template <class T>
std::string NameOf(const T& value) {
    return names_detail::Name(value);
}

}  // namespace Tessark::StateMachine
