#include "platform/input/Screen.h"

#include <algorithm>

namespace platform {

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

}  // namespace platform
