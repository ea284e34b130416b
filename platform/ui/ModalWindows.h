#pragma once
// Which windows over the game are up and take the pointer from it: the backend's pause menu and
// error panel, a scene's result window. While any is up the game's hand lifts and drops nothing;
// game code asks AnyUp() and never needs to know which platform draws which window.
//
// A per-world service. The backend marks its own windows before every step; a scene's window
// marks itself while it is shown and clears its mark when it goes.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ModalWindows {
public:
    static constexpr std::string_view kPauseMenu = "pause menu";
    static constexpr std::string_view kErrorPanel = "error panel";

    // Marks `window` up or down; marking it twice the same way changes nothing.
    void SetUp(std::string_view window, bool up);
    bool IsUp(std::string_view window) const;
    bool AnyUp() const { return !up_.empty(); }
    // The windows up, in the order they came up (for logs and messages).
    const std::vector<std::string>& Up() const { return up_; }

private:
    std::vector<std::string> up_;
};

}  // namespace platform
