/*
 * Hands the size text to the shared screen size parser and returns its answer unchanged.
 */
#include "platform/backends/desktop/DesktopConfig.h"

#include "platform/input/Screen.h"

namespace platform::desktop {

std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text) {
    return ParseScreenSize(text);
}

}  // namespace platform::desktop
