/*
 * Reads and sets the current world's screen size, and parses sizes written as text. The getters
 * fall back to the headless size when there is no world.
 */
#include "platform/input/Screen.h"

#include <algorithm>
#include <charconv>

namespace platform {
namespace {

// Exclusive limit: 16383 is the largest side accepted.
constexpr int kMaxSide = 16384;

// Requires the whole text to be a number, so "960px" gives none, as does a value too large for
// int.
std::optional<int> ParseSide(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0 || value >= kMaxSide)
        return std::nullopt;
    return value;
}

}  // namespace

int Screen::width() {
    World* world = World::CurrentOrNull();
    return world != nullptr ? world->Service<ScreenSize>().width : ScreenSize::kHeadlessWidth;
}

int Screen::height() {
    World* world = World::CurrentOrNull();
    return world != nullptr ? world->Service<ScreenSize>().height : ScreenSize::kHeadlessHeight;
}

void Screen::SetSize(int width, int height) {
    ScreenSize& size = World::Current().Service<ScreenSize>();
    size.width = std::max(1, width);
    size.height = std::max(1, height);
}

std::optional<std::pair<int, int>> ParseScreenSize(std::string_view text) {
    // Splits at the first x only: "1x2x3" leaves "2x3" for the height, which ParseSide refuses.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos || x == 0 || x + 1 >= text.size())
        return std::nullopt;
    const auto width = ParseSide(text.substr(0, x));
    const auto height = ParseSide(text.substr(x + 1));
    if (!width || !height)
        return std::nullopt;
    return std::pair{*width, *height};
}

}  // namespace platform
