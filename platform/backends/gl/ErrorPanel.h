#pragma once
// The panel the window shows when the game cannot go on (a level that does not load, a win that
// could not be saved): what failed, in the game's own words, and the choice to try again or quit,
// worked with the pointer. The game stands still behind it, as behind the pause menu.

#include <string>

#include "platform/backends/gl/ModalWindow.h"

namespace platform::gl {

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

    // Draws the panel into `batch` when it is open and handles this frame's pointer. Retry closes
    // it; the caller starts the game again.
    Choice Draw(UiBatch& batch, const FontAtlas& font, const modal::ModalPointer& pointer);

private:
    bool open_ = false;
    std::string message_;
    modal::Widgets widgets_;
};

}  // namespace platform::gl
