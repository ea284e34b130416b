#pragma once
// The menu the pause key opens over the game: the game stands still behind a dimmed picture
// while it is open, and it offers Resume, sound on or off, the volume and Quit, worked with the
// pointer. Changes to the sound go to the world's Audio service, which keeps them in the
// preference store.

#include "platform/backends/gl/ModalWindow.h"

namespace platform {
class Audio;
}

namespace platform::gl {

class PauseMenu {
public:
    enum class Choice { None, Resume, Quit };

    bool IsOpen() const { return open_; }
    void Open() { open_ = true; }
    void Close() { open_ = false; }
    void Toggle() { open_ = !open_; }

    // Draws the menu into `batch` when it is open and handles this frame's pointer. `audio` may
    // be null (no world attached): the sound controls then do nothing.
    Choice Draw(UiBatch& batch, const FontAtlas& font, const modal::ModalPointer& pointer, Audio* audio);

private:
    bool open_ = false;
    int volumePercent_ = 0;
    bool draggingVolume_ = false;
    modal::Widgets widgets_;
};

}  // namespace platform::gl
