/*
 * Keeps the names of raised windows in a list without duplicates, so one down call undoes any
 * number of up calls.
 */
#include "platform/ui/ModalWindows.h"

#include <algorithm>

namespace platform {

void ModalWindows::SetUp(std::string_view window, bool up) {
    const auto it = std::find(up_.begin(), up_.end(), window);
    if (up && it == up_.end())
        up_.emplace_back(window);
    else if (!up && it != up_.end())
        up_.erase(it);
}

bool ModalWindows::IsUp(std::string_view window) const {
    return std::find(up_.begin(), up_.end(), window) != up_.end();
}

}  // namespace platform
