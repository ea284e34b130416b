#include "platform/backends/desktop/DesktopConfig.h"

#include <charconv>

namespace platform::desktop {
namespace {

constexpr int kMaxSide = 16384;

std::optional<int> ParseSide(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0 || value >= kMaxSide)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos || x == 0 || x + 1 >= text.size())
        return std::nullopt;
    const auto width = ParseSide(text.substr(0, x));
    const auto height = ParseSide(text.substr(x + 1));
    if (!width || !height)
        return std::nullopt;
    return std::pair{*width, *height};
}

}  // namespace platform::desktop
