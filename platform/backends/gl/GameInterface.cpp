/*
 * Draws a frame's interface through one batch and remembers what the player chose until the
 * backend asks. Draw comes first in a frame, since it begins the batch for the current window;
 * DrawHand only adds to that batch and flushes again. Choices pass through the retry_ and quit_
 * flags, which the Take calls read and clear, so a choice is reported once.
 */
#include "platform/backends/gl/GameInterface.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/backends/gl/EffectMarkers.h"
#include "platform/backends/gl/HandCursor.h"
#include "platform/backends/gl/UiRenderer.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/ui/ModalWindows.h"

namespace platform::gl {

GameInterface::GameInterface(std::unique_ptr<FontAtlas> font) : font_(std::move(font)) {}

std::unique_ptr<FontAtlas> GameInterface::OpenFont(const std::filesystem::path& file, float pixelRatio) {
    // Beyond twice the atlas would outgrow what a phone's GL takes (8192 texels).
    const float ratio = std::clamp(pixelRatio, 1.0f, 2.0f);
    // At a ratio of 1.5 the sizes are 23, 36, 60 and 96; a ratio of 3 counts as 2 and gives 30,
    // 48, 80 and 128.
    std::vector<float> sizes;
    for (float pixels : FontAtlas::kBakedSizes)
        sizes.push_back(std::round(pixels * ratio));
    try {
        return std::make_unique<FontAtlas>(file, sizes);
    } catch (const std::exception& e) {
        Log::Warning(std::string("interface: ") + e.what() + "; using the built-in font");
        return FontAtlas::BuiltIn();
    }
}

void GameInterface::Draw(World& world, const RenderView* view, Vector2 window, PixelSize framebuffer,
                         const modal::ModalPointer& pointer) {
    batch_.Begin(window, framebuffer);
    // The markers need the camera's view; without one the rest is still drawn.
    if (view != nullptr)
        DrawEffectMarkers(world, *view, batch_, *font_);
    DrawInterface(world, view, batch_, *font_);
    // While the error panel is open, the pause menu is neither drawn nor given the pointer.
    if (error_.IsOpen()) {
        // Over everything, the pause menu included: nothing else can go on.
        switch (error_.Draw(batch_, *font_, pointer)) {
            case ErrorPanel::Choice::Retry:
                retry_ = true;
                break;
            case ErrorPanel::Choice::Quit:
                quit_ = true;
                break;
            case ErrorPanel::Choice::None:
                break;
        }
    } else if (pause_.Draw(batch_, *font_, pointer, &world.Service<Audio>()) == PauseMenu::Choice::Quit) {
        quit_ = true;
    }
    batch_.Flush(font_.get());
}

bool GameInterface::TakeRetry() {
    const bool retry = retry_;
    retry_ = false;
    return retry;
}

bool GameInterface::TakeQuit() {
    const bool quit = quit_;
    quit_ = false;
    return quit;
}

void GameInterface::ChooseRetry() {
    // The panel's own button closes it inside ErrorPanel::Draw; a retry that comes from elsewhere
    // has to close it here.
    error_.Close();
    retry_ = true;
}

void GameInterface::DrawHand(const PointerState& pointer) {
    DrawHandCursor(batch_, pointer);
    batch_.Flush(nullptr);
}

void GameInterface::MarkModalWindows(World& world) const {
    ModalWindows& modals = world.Service<ModalWindows>();
    // Both are written on each call, so a window that has closed is cleared as well.
    modals.SetUp(ModalWindows::kPauseMenu, pause_.IsOpen());
    modals.SetUp(ModalWindows::kErrorPanel, error_.IsOpen());
}

}  // namespace platform::gl
