#pragma once
// Composite text formats with numbered placeholders, as designers write them in labels:
// FormatText("LEVEL {0}", 3) gives "LEVEL 3". "{{" and "}}" stand for single braces. A
// placeholder whose number has no argument, or a brace that opens no placeholder, is kept as
// written, so a typo in a label shows on screen instead of stopping the game.

#include <charconv>
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/math/NumberText.h"

namespace platform {

std::string FormatText(std::string_view format, std::span<const std::string> args);

// Integers in plain decimal, floating-point numbers in their shortest exact form ("1.5").
template <class T>
std::string ToText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_floating_point_v<T>) {
        return ShortestText(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    } else {
        return std::string(std::string_view(value));
    }
}

template <class... Args>
std::string FormatText(std::string_view format, const Args&... args) {
    const std::string texts[] = {ToText(args)..., std::string()};
    return FormatText(format, std::span<const std::string>(texts, sizeof...(Args)));
}

}  // namespace platform
