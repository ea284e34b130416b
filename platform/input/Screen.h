#pragma once
// The size of the screen the game is shown on, in pixels. The game is made for a phone held
// upright: headless runs use 1080 x 1920; the desktop backend sets its window's size (540 x 960
// at start, and again whenever the window is resized).

#include <optional>
#include <string_view>
#include <utility>

#include "platform/core/World.h"

namespace platform {

// Per-world service holding the current screen size.
struct ScreenSize {
    static constexpr int kHeadlessWidth = 1080;
    static constexpr int kHeadlessHeight = 1920;

    int width = kHeadlessWidth;
    int height = kHeadlessHeight;
};

// Static view of the current world's screen, the way game code reads it. Without a world the
// headless size is reported.
class Screen {
public:
    static int width();
    static int height();
    // Sizes below one pixel are raised to one so divisions by the size stay defined.
    static void SetSize(int width, int height);
};

// Reads a screen or window size written "WxH" ("540x960", "1080X1920"): none unless it is two
// positive whole numbers below 16384 joined by an x.
std::optional<std::pair<int, int>> ParseScreenSize(std::string_view text);

}  // namespace platform
