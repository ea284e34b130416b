#include "platform/backends/desktop/SdlPointer.h"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

namespace platform::desktop {

void SdlPointerFeed::SetWindowSize(PixelSize size) {
    if (size.width <= 0 || size.height <= 0 || size == window_)
        return;
    const float sx = static_cast<float>(size.width) / static_cast<float>(window_.width);
    const float sy = static_cast<float>(size.height) / static_cast<float>(window_.height);
    position_.x *= sx;
    position_.y *= sy;
    if (withheldAt_) {
        withheldAt_->x *= sx;
        withheldAt_->y *= sy;
    }
    window_ = size;
}

Vector2 SdlPointerFeed::FromWindow(float x, float y) const {
    // Pixel centres, with the rows counted from the bottom.
    return {x + 0.5f, static_cast<float>(window_.height) - y - 0.5f};
}

Vector2 SdlPointerFeed::FromTouch(float x, float y) const {
    // Touch positions come as fractions of the window, y down.
    return {x * static_cast<float>(window_.width), (1.0f - y) * static_cast<float>(window_.height)};
}

void SdlPointerFeed::Press(Vector2 position) {
    position_ = position;
    if (withheld_)
        return;  // the window's press
    if (!held_)
        pressed_ = true;
    held_ = true;
}

void SdlPointerFeed::Release(Vector2 position) {
    position_ = position;
    if (held_)
        released_ = true;
    held_ = false;
}

bool SdlPointerFeed::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                fingerDown_)
                return true;
            lastWasTouch_ = false;
            mouseUsed_ = true;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                Press(FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
                // Keep receiving the drag when it leaves the window.
                SDL_CaptureMouse(SDL_TRUE);
            } else {
                Release(FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
                SDL_CaptureMouse(SDL_FALSE);
            }
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && !fingerDown_) {
                position_ =
                    FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
                lastWasTouch_ = false;
                mouseUsed_ = true;
            }
            return true;
        case SDL_FINGERDOWN:
            lastWasTouch_ = true;
            if (!fingerDown_ && !held_) {
                fingerDown_ = true;
                finger_ = event.tfinger.fingerId;
                Press(FromTouch(event.tfinger.x, event.tfinger.y));
            }
            return true;
        case SDL_FINGERMOTION:
            if (fingerDown_ && event.tfinger.fingerId == finger_)
                position_ = FromTouch(event.tfinger.x, event.tfinger.y);
            return true;
        case SDL_FINGERUP:
            if (fingerDown_ && event.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                Release(FromTouch(event.tfinger.x, event.tfinger.y));
            }
            return true;
        default:
            return false;
    }
}

PointerState SdlPointerFeed::TakeFrame() {
    PointerState state{held_, pressed_, released_, withheldAt_.value_or(position_)};
    pressed_ = false;
    released_ = false;
    if (!withheld_)
        withheldAt_.reset();
    lastTaken_ = state.position;
    return state;
}

void SdlPointerFeed::Withhold(bool withheld) {
    if (withheld && !withheld_)
        withheldAt_ = lastTaken_;
    withheld_ = withheld;
}

PointerState SdlPointerProvider::ReadFrame(const FrameClock&, const PointerState&) {
    return feed_->TakeFrame();
}

}  // namespace platform::desktop
