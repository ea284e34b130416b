#pragma once
// The menu Esc opens over the game: the game stands still behind a dimmed picture while it is
// open, and it offers Resume, sound on or off, the volume and Quit. Changes to the sound go to
// the world's Audio service, which keeps them in the preference store.

#include "platform/math/Math.h"

namespace platform {
class Audio;
}

namespace platform::desktop {

class ImGuiLayer;

class PauseMenu {
public:
    enum class Choice { None, Resume, Quit };

    bool IsOpen() const { return open_; }
    void Open() { open_ = true; }
    void Close() { open_ = false; }
    void Toggle() { open_ = !open_; }

    // Builds the menu into this Dear ImGui frame when it is open, for a window of `display`
    // pixels. `audio` may be null (no world attached): the sound controls then do nothing.
    Choice Draw(const ImGuiLayer& fonts, Audio* audio, Vector2 display);

private:
    bool open_ = false;
    int volumePercent_ = 0;
    bool draggingVolume_ = false;
};

}  // namespace platform::desktop
