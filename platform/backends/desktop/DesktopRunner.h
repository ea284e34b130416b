#pragma once
// The desktop backend as the application drives it: a window, the pointer from its mouse and
// touches, and a picture of the world each frame. The loop:
//
//     platform::desktop::DesktopRunner desktop;
//     desktop.Open(config);          // throws DesktopError when no window or GL can be had
//     desktop.Attach(world);         // the pointer, the screen size, presses on buttons
//     while (desktop.PumpEvents()) { // false once the window is closed
//         world.Step();              // 1/60 s of game time
//         desktop.Render(world);     // draws, shows it, paces to 60 frames a second
//     }
//     desktop.SaveScreenshot("shot.png");  // the last frame drawn, any time after a Render
//     desktop.Close();
//
// Render draws the frame after the world's step, as its last phase. Keys: F1 shows and hides the
// debug overlay, Esc opens and closes the pause menu, F11 switches between a window and full
// screen, M turns the sound off and on, F12 saves the frame into the configured screenshot
// folder. While the pause menu is open (Paused()), the application does not step the world:
// game time stands still and presses go to the menu, not the game. The attached world's
// ModalWindows (platform/ui) show the pause menu and the error panel while they are open.

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/backends/desktop/DebugOverlay.h"
#include "platform/backends/desktop/DesktopConfig.h"
#include "platform/backends/desktop/Screenshot.h"
#include "platform/backends/desktop/SdlWindow.h"
#include "platform/backends/gl/ErrorPanel.h"
#include "platform/backends/gl/PauseMenu.h"

namespace platform {
class World;
}

namespace platform::gl {
struct SceneLighting;
}

namespace platform::desktop {

class DesktopRunner {
public:
    DesktopRunner();
    ~DesktopRunner();
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    // Opens the window with its GL context and Dear ImGui. Throws DesktopError saying what could
    // not be had; the runner then stays closed.
    void Open(const DesktopConfig& config);
    bool IsOpen() const { return impl_ != nullptr; }
    // Ends everything Open made. Harmless when closed.
    void Close();

    // Makes the window the world's pointer (its PointerInput provider) and screen (ScreenSize and
    // UiScreen follow the window's size from the next frame on), and turns presses into button
    // clicks (UiPointer) at the start of each frame. Once per world; the world may outlive the
    // runner (it then keeps the last size and a pointer that stays where it was).
    void Attach(World& world);
    // Undoes Attach: the window stops feeding the world's buttons and screen, and no world is
    // attached until the next Attach (that world may be attached again later). The level editor
    // hands its window to a game of the edited level so, and takes it back after.
    void Detach(World& world);
    // While set, choosing Quit (the pause menu, the error panel) calls `quit` instead of ending
    // PumpEvents, and the menu or panel closes; closing the window still ends it. Empty: Quit ends.
    void SetQuitChoice(std::function<void()> quit);
    // The game's drawn hand in place of the system's pointer (DesktopConfig::handCursor), or back.
    void SetHandCursor(bool hand);

    // Handles the window's events: pointer, resizing, keys. False once the window has been
    // closed or Quit chosen in the pause menu (or when the runner is not open).
    bool PumpEvents();
    // The pause menu or the error panel is open: the game must not be stepped.
    bool Paused() const;
    gl::PauseMenu& pauseMenu();
    // Shown by the application when the game cannot go on; Quit on it ends PumpEvents like
    // closing the window, Retry is handed to the application once through TakeRetry().
    gl::ErrorPanel& errorPanel();
    bool TakeRetry();

    // Draws the world's open scenes and interface, shows the frame and waits out the rest of the
    // frame's 1/60 s when pacing.
    void Render(World& world);

    // The last frame drawn, as a PNG (see Screenshot.h). Throws DesktopError before the first
    // Render or when the file cannot be written.
    void SaveScreenshot(const std::filesystem::path& file) const;
    // The last frame drawn, top row first.
    RgbaImage CaptureFrame() const;

    DebugOverlay& overlay();
    // Dear ImGui windows of the application's own (the level editor's panels), built each frame
    // after the debug overlay, between ImGui's NewFrame and Render.
    void SetPanels(std::function<void()> panels);
    gl::SceneLighting& lighting();
    PixelSize WindowSize() const;
    // True when the driver waits for the display's refresh (otherwise frames are paced by sleeping).
    bool HasVsync() const;
    const char* VideoDriver() const;

private:
    void SaveNumberedScreenshot();
    // Quit was chosen: the quit choice when one is set, else the end of PumpEvents.
    void ChooseQuit();
    // The attached world's ModalWindows follow the pause menu and the error panel.
    void MarkModalWindows();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::desktop
