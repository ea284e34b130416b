#pragma once
// The game's screen is the window (or canvas) it is drawn in: pointer positions and the
// interface's layout take its size in pixels. Every backend calls this when that size changes.

#include <algorithm>

#include "platform/backends/gl/PixelSize.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/ui/UiLayout.h"

namespace platform::gl {

inline void ApplyScreen(World& world, PixelSize size) {
    ScreenSize& screen = world.Service<ScreenSize>();
    screen.width = std::max(1, size.width);
    screen.height = std::max(1, size.height);
    world.Service<UiScreen>().size =
        Vector2(static_cast<float>(screen.width), static_cast<float>(screen.height));
}

}  // namespace platform::gl
