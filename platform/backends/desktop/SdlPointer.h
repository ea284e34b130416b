#pragma once
// The desktop's pointer: the left mouse button or the first finger on a touch screen, in the
// game's screen pixels (the window's size, origin bottom-left, y up).
//
// SdlPointerFeed turns the window's SDL events into the platform's PointerFeed as they are
// pumped (the rules of which button and finger count are there); the provider hands the world
// one snapshot per frame.

#include <SDL2/SDL_events.h>

#include <memory>
#include <optional>

#include "platform/backends/desktop/SdlWindow.h"
#include "platform/input/PointerFeed.h"
#include "platform/input/PointerProvider.h"

namespace platform::desktop {

class SdlPointerFeed {
public:
    // Window coordinates; positions already taken are rescaled so a held pointer stays over the
    // same part of the picture when the window changes size.
    void SetWindowSize(PixelSize size);
    PixelSize WindowSize() const { return {feed_.ScreenWidth(), feed_.ScreenHeight()}; }

    // Takes a mouse or touch event; false for any other event. Mouse events that SDL made up
    // from touches are ignored (the touch itself is taken).
    bool Handle(const SDL_Event& event);

    // This frame's snapshot: the edges since the last call, the button and position now.
    PointerState TakeFrame() { return feed_.TakeFrame(); }

    // While a window over the game has the pointer (the pause menu, the error panel; the game
    // stands still meanwhile), the snapshots keep the position the game last saw, and a press is
    // not taken. A release made meanwhile reaches the game there, in the first snapshot after the
    // window went: a hero in the hand goes down where it was carried to, not under the button that
    // closed the window. Position() still follows the pointer.
    // With `releaseAt`, a press held then ends for the game there (PointerFeed::Withhold).
    void Withhold(bool withheld, std::optional<Vector2> releaseAt = std::nullopt) {
        feed_.Withhold(withheld, releaseAt);
    }

    // The last pointer input came from a finger (a touch screen shows no cursor).
    bool LastWasTouch() const { return feed_.LastWasTouch(); }
    // The mouse has moved over the window or pressed in it at least once.
    bool MouseUsed() const { return feed_.MouseUsed(); }
    // Where the pointer is now, between frames too.
    Vector2 Position() const { return feed_.Position(); }

private:
    Vector2 FromWindow(float x, float y) const;
    Vector2 FromTouch(float x, float y) const;

    PointerFeed feed_;
};

// The world's pointer provider over a feed the runner fills.
class SdlPointerProvider final : public IPointerProvider {
public:
    explicit SdlPointerProvider(std::shared_ptr<SdlPointerFeed> feed) : feed_(std::move(feed)) {}

    PointerState ReadFrame(const FrameClock& clock, const PointerState& previous) override;

private:
    std::shared_ptr<SdlPointerFeed> feed_;
};

}  // namespace platform::desktop
