#pragma once
// The whole interface of a frame, the same on every platform: the effect layer's markers, the
// open scenes' interface elements, and over them the error panel or the pause menu worked by the
// frame's pointer; then, after anything the platform adds (a debug overlay), the hand cursor.
// The backend feeds it the pointer the windows read (every press, also those kept from the
// game while a window is up) and acts on what the player chose there.
//
//     gl::GameInterface ui(gl::GameInterface::OpenFont(gl::InterfaceFontFile(assets)));
//     ...after the scene, into the frame's framebuffer:
//     ui.Draw(world, view, window, framebuffer, pointer);
//     if (ui.TakeRetry()) ...start the game again...;  if (ui.TakeQuit()) ...stop...
//     ui.DrawHand(world.Service<PointerInput>().state());  // where a mouse needs one
//     ui.MarkModalWindows(world);

#include <filesystem>
#include <memory>

#include "platform/backends/gl/ErrorPanel.h"
#include "platform/backends/gl/FontAtlas.h"
#include "platform/backends/gl/PauseMenu.h"
#include "platform/backends/gl/PixelSize.h"
#include "platform/backends/gl/UiBatch.h"

namespace platform {
class World;
}

namespace platform::gl {

struct RenderView;

class GameInterface {
public:
    explicit GameInterface(std::unique_ptr<FontAtlas> font);
    // The font file, or the built-in font with a warning naming what failed: the game still
    // runs, only plainer. On a screen with `pixelRatio` framebuffer pixels to a window pixel (a
    // phone's 2 or 3) the sizes are baked that much larger, up to twice, so text stays sharp.
    static std::unique_ptr<FontAtlas> OpenFont(const std::filesystem::path& file, float pixelRatio = 1);

    // Draws into the bound framebuffer of `framebuffer` pixels for a window of `window` pixels.
    // `view` is none without a camera. Retry closes the error panel; what the player chose is kept
    // until the backend takes it.
    void Draw(World& world, const RenderView* view, Vector2 window, PixelSize framebuffer,
              const modal::ModalPointer& pointer);
    // The hand for `pointer`, over everything drawn since Draw.
    void DrawHand(const PointerState& pointer);

    PauseMenu& pauseMenu() { return pause_; }
    ErrorPanel& errorPanel() { return error_; }
    // A window is up: the game must not be stepped.
    bool Paused() const { return pause_.IsOpen() || error_.IsOpen(); }
    // The error panel's Retry was chosen since the last call (its button, or a key the backend
    // passes on with ChooseRetry): the backend starts the game again.
    bool TakeRetry();
    // Retry from the keyboard: closes the error panel.
    void ChooseRetry();
    // Quit was chosen since the last call, on the pause menu or the error panel (or a key the
    // backend passes on with ChooseQuit).
    bool TakeQuit();
    void ChooseQuit() { quit_ = true; }
    // The world's ModalWindows follow the pause menu and the error panel.
    void MarkModalWindows(World& world) const;
    const FontAtlas& font() const { return *font_; }

private:
    std::unique_ptr<FontAtlas> font_;
    UiBatch batch_;
    PauseMenu pause_;
    ErrorPanel error_;
    bool retry_ = false;
    bool quit_ = false;
};

}  // namespace platform::gl
