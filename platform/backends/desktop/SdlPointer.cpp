/*
 * Converts SDL's mouse and finger events into y-up screen pixels and passes them to the
 * PointerFeed, which keeps the pointer's state. Events arrive through Handle as they are pumped,
 * and SdlPointerProvider later takes the gathered result as one snapshot. Both conversions use the
 * feed's screen size, so SetWindowSize has to run before the first event and after each resize.
 */
#include "platform/backends/desktop/SdlPointer.h"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

namespace platform::desktop {

void SdlPointerFeed::SetWindowSize(PixelSize size) {
    feed_.SetScreenSize(size.width, size.height);
}

// In a window 600 high, the top row 0 becomes y = 599.5 and the bottom row 599 becomes 0.5.
Vector2 SdlPointerFeed::FromWindow(float x, float y) const {
    // Pixel centres, with the rows counted from the bottom.
    return {x + 0.5f, static_cast<float>(feed_.ScreenHeight()) - y - 0.5f};
}

Vector2 SdlPointerFeed::FromTouch(float x, float y) const {
    // Touch positions come as fractions of the window, y down.
    return {x * static_cast<float>(feed_.ScreenWidth()),
            (1.0f - y) * static_cast<float>(feed_.ScreenHeight())};
}

bool SdlPointerFeed::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // These are dropped yet still reported as handled, because the return value tells the
            // kind of event, not whether it changed anything.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                feed_.FingerIsDown())
                return true;
            const Vector2 at =
                FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                feed_.MouseDown(at);
                // Keep receiving the drag when it leaves the window.
                SDL_CaptureMouse(SDL_TRUE);
            } else {
                feed_.MouseUp(at);
                // Ends the capture that the press began.
                SDL_CaptureMouse(SDL_FALSE);
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                feed_.MouseMove(
                    FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            return true;
        case SDL_FINGERDOWN:
            feed_.FingerDown(event.tfinger.fingerId, FromTouch(event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_FINGERMOTION:
            feed_.FingerMove(event.tfinger.fingerId, FromTouch(event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_FINGERUP:
            feed_.FingerUp(event.tfinger.fingerId, FromTouch(event.tfinger.x, event.tfinger.y));
            return true;
        default:
            return false;
    }
}

// Neither argument is needed, since the feed tracks the edges itself. Taking a frame starts a new
// span of edges, so a second call in one frame would split them.
PointerState SdlPointerProvider::ReadFrame(const FrameClock&, const PointerState&) {
    return feed_->TakeFrame();
}

}  // namespace platform::desktop
