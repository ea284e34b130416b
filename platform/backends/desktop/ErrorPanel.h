#pragma once
// The panel the window shows when the game cannot go on (a level that does not load, a win that
// could not be saved): what failed, in the game's own words, and the choice to try again or quit.
// The game stands still behind it, as behind the pause menu. Enter or R is Retry, Q is Quit.

#include <string>

#include "platform/math/Math.h"

namespace platform::desktop {

class ImGuiLayer;

class ErrorPanel {
public:
    enum class Choice { None, Retry, Quit };

    bool IsOpen() const { return open_; }
    const std::string& message() const { return message_; }
    void Show(std::string message) {
        message_ = std::move(message);
        open_ = true;
    }
    void Close() { open_ = false; }

    // Builds the panel into this Dear ImGui frame when it is open, for a window of `display`
    // pixels. Retry closes it; the caller starts the game again.
    Choice Draw(const ImGuiLayer& fonts, Vector2 display);

private:
    bool open_ = false;
    std::string message_;
};

}  // namespace platform::desktop
