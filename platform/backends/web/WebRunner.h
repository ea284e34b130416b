#pragma once
// The browser backend as the application drives it: the page's canvas with its WebGL 2 context,
// the pointer from its touches and mouse, and a picture of the world each frame, drawn by the
// same GL renderer as the desktop's. The browser calls the frame loop (an animation-frame
// callback, see app/web); the runner only draws: the scenes, then the interface with the game's
// own interface renderer (the desktop's), in the interface font.
//
//     platform::web::WebRunner web("#canvas", fontFile);  // throws WebError without WebGL 2
//     web.Attach(world);                         // pointer, screen size, presses on buttons
//     // each animation frame: world.Step() as often as the time asks, then
//     web.Render(world);

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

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

    // Draws the world's open scenes into the canvas at its full resolution.
    void Render(World& world);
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
