#pragma once
// A try of the level being edited in the editor's own window: the level as it stands (saved or
// not, ScratchLevel.h) played from its start by the game itself, with a scratch data folder (no
// progress of the player's is touched), by the game's rules (app/WindowedPlay.h). The window is
// the game's while the try lasts; it ends when the result window's button is pressed, when Quit
// is chosen in the pause menu (Esc), or when the editor asks, and the editor takes its window
// back. Desktop only.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "editor/TrialWatch.h"

namespace app {
class GameSession;
class WindowedPlay;
}  // namespace app

namespace platform {
class World;
}

namespace platform::desktop {
class DesktopRunner;
}

namespace editor {

class LevelEditor;
class ScratchLevel;

class WindowTrial {
public:
    // Hands the window to a new game of the edited level (the editor's world must be detached
    // first). Throws std::runtime_error when the level cannot be written out or the game set up.
    WindowTrial(const LevelEditor& level, platform::desktop::DesktopRunner& desktop);
    // Takes the game out of the window; the caller attaches its own world again.
    ~WindowTrial();
    WindowTrial(const WindowTrial&) = delete;
    WindowTrial& operator=(const WindowTrial&) = delete;

    // The game's steps for one drawn frame, then what they showed.
    void Frame();
    // Ends the try before its result (F5 again, Quit in the pause menu).
    void Stop();
    // Once the try is over.
    const std::optional<TrialOutcome>& outcome() const { return watch_.outcome(); }

    platform::World& world();

private:
    std::unique_ptr<ScratchLevel> scratch_;
    std::unique_ptr<app::GameSession> game_;
    std::unique_ptr<app::WindowedPlay> play_;
    platform::desktop::DesktopRunner& desktop_;
    std::filesystem::path editorAssets_;
    TrialWatch watch_;
};

}  // namespace editor
