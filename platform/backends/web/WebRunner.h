#pragma once
// The browser backend as the application drives it: the page's canvas with its WebGL 2 context,
// the pointer from its touches and mouse, and a picture of the world each frame, drawn by the
// same GL renderer as the desktop's. The browser calls the frame loop (an animation-frame
// callback, see app/web); the runner draws the scenes, then the interface with the game's own
// interface renderer (the desktop's, gl::GameInterface), in the interface font, and works the
// windows over the game as the desktop's window does: Escape or the phone's Back opens and closes
// the pause menu, whose buttons take a finger or the mouse; on the error panel Enter or R retries
// and Q quits; M turns the sound off and on.
//
//     platform::web::WebRunner web("#canvas", fontFile);  // throws WebError without WebGL 2
//     web.Attach(world);                         // pointer, screen size, presses on buttons
//     // each animation frame:
//     web.MarkModalWindows();
//     if (web.TakeRetry()) ...start the level again...
//     if (!web.Paused()) ...world.Step() as often as the time asks...
//     web.Render(world);

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/backends/gl/ErrorPanel.h"
#include "platform/backends/gl/PauseMenu.h"
#include "platform/backends/gl/PixelSize.h"
#include "platform/math/Math.h"

namespace platform {
class World;
}

namespace platform::web {

class WebRunner {
public:
    // `interfaceFont`: a TrueType file; the built-in font (with a warning) when it cannot be read.
    WebRunner(const std::string& canvasSelector, const std::string& interfaceFont);
    ~WebRunner();
    WebRunner(const WebRunner&) = delete;
    WebRunner& operator=(const WebRunner&) = delete;

    // Makes the canvas the world's pointer (its PointerInput provider) and screen (ScreenSize and
    // UiScreen follow the canvas from the next frame on), and turns presses into button clicks
    // (UiPointer) at the start of each frame. Once per world.
    void Attach(World& world);
    // The game's screen in pixels, whatever the canvas's size (the picture is scaled to fill the
    // canvas, the pointer with it); none: the canvas's CSS size, the default. Pointer scripts are
    // written for the headless screen and are played on it.
    void FixScreen(std::optional<gl::PixelSize> screen);
    // Called once, at the player's first touch or click (sound may start then).
    void OnFirstGesture(std::function<void()> callback);

    // Draws the world's open scenes into the canvas at its full resolution, the interface and the
    // window that is up over them.
    void Render(World& world);

    // A window is up (the pause menu, the error panel): the game must not be stepped.
    bool Paused() const;
    // The attached world's ModalWindows follow the windows, and presses are kept from the game
    // while one is up. At the start of each frame: keys and Back change the windows between frames.
    void MarkModalWindows();
    gl::PauseMenu& pauseMenu();
    gl::ErrorPanel& errorPanel();
    // The phone's Back button, as Escape: opens or closes the pause menu (not over the error panel).
    void Back();
    // The error panel's Retry was chosen since the last call: the caller starts the game again.
    bool TakeRetry();
    // Quit was chosen since the last call, on the pause menu or the error panel.
    bool TakeQuit();
    long long FramesDrawn() const;

    // Where a world point shows on the canvas, in CSS pixels from its top-left corner; none when
    // behind the camera or without one. For the page's tests and tools.
    std::optional<Vector2> CanvasPoint(World& world, const Vector3& point) const;

    // The last frame's colour at a canvas point (CSS pixels from the top-left), read from the
    // finished picture; all zero before the first frame. For the page's tests.
    std::array<unsigned char, 4> PixelAt(int x, int y) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::web
