#pragma once
// The pointer a player moves, as a backend gathers it between two frames: the left mouse button
// or the first finger on a touch screen (later fingers are ignored until it lifts, and mouse
// input while a finger is down), in the game's screen pixels (origin bottom-left, y up). The
// backend turns its window's events into these calls; the world reads one snapshot per frame
// through PointerFeedProvider.
//
// A press and a release between two frames (a quick tap) show as both edges in one frame with
// the button up, so no tap is lost at a low frame rate.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/input/PointerProvider.h"

namespace platform {

class PointerFeed {
public:
    // The screen in pixels; positions already taken are rescaled so a held pointer stays over the
    // same part of the picture when the screen changes size.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }

    void MouseDown(Vector2 position);
    void MouseUp(Vector2 position);
    void MouseMove(Vector2 position);
    void FingerDown(std::int64_t finger, Vector2 position);
    void FingerMove(std::int64_t finger, Vector2 position);
    void FingerUp(std::int64_t finger, Vector2 position);

    // This frame's snapshot: the edges since the last call, the button and position now.
    PointerState TakeFrame();

    // While a window over the game has the pointer (the pause menu, the error panel; the game
    // stands still meanwhile), the snapshots keep the position the game last saw, and a press is
    // not taken. A release made meanwhile reaches the game there, in the first snapshot after the
    // window went: a hero in the hand goes down where it was carried to, not under the button that
    // closed the window. Position() still follows the pointer.
    // With `releaseAt` (the game's hand carries something: CarryRelease) a press held when the
    // window comes up ends for the game there and then: that first snapshot lets go at
    // `releaseAt`, and the rest of the hold (its release included) is the window's.
    void Withhold(bool withheld, std::optional<Vector2> releaseAt = std::nullopt);

    // The last pointer input came from a finger (a touch screen shows no cursor).
    bool LastWasTouch() const { return lastWasTouch_; }
    // The mouse has moved or pressed at least once.
    bool MouseUsed() const { return mouseUsed_; }
    // Where the pointer is now, between frames too.
    Vector2 Position() const { return position_; }
    bool FingerIsDown() const { return fingerDown_; }

private:
    void Press(Vector2 position);
    void Release(Vector2 position);

    int width_ = 540;
    int height_ = 960;
    bool held_ = false;
    bool pressed_ = false;
    bool released_ = false;
    Vector2 position_{0, 0};
    // The game's position while withheld, and until the snapshot after the window went.
    std::optional<Vector2> withheldAt_;
    bool withheld_ = false;
    Vector2 lastTaken_{0, 0};
    bool fingerDown_ = false;
    bool lastWasTouch_ = false;
    bool mouseUsed_ = false;
    std::int64_t finger_ = 0;
};

// The world's pointer provider over a feed the backend fills.
class PointerFeedProvider final : public IPointerProvider {
public:
    explicit PointerFeedProvider(std::shared_ptr<PointerFeed> feed) : feed_(std::move(feed)) {}

    PointerState ReadFrame(const FrameClock&, const PointerState&) override { return feed_->TakeFrame(); }

private:
    std::shared_ptr<PointerFeed> feed_;
};

}  // namespace platform
