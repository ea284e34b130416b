/*
 * Merges mouse and touch events into one button and position and hands them out as one snapshot
 * per frame. Events update the held state and latch edges; TakeFrame reports the edges and clears
 * them. While withheld, the game's position is kept apart from the live one.
 */
#include "platform/input/PointerFeed.h"

namespace platform {

void PointerFeed::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == width_ && height == height_))
        return;
    const float sx = static_cast<float>(width) / static_cast<float>(width_);
    const float sy = static_cast<float>(height) / static_cast<float>(height_);
    position_.x *= sx;
    position_.y *= sy;
    if (withheldAt_) {
        withheldAt_->x *= sx;
        withheldAt_->y *= sy;
    }
    width_ = width;
    height_ = height;
}

void PointerFeed::Press(Vector2 position) {
    position_ = position;
    // held_ stays false for this press, so its release later makes no edge either.
    if (withheld_)
        return;  // the window's press
    if (!held_)
        pressed_ = true;
    held_ = true;
}

void PointerFeed::Release(Vector2 position) {
    position_ = position;
    if (held_)
        released_ = true;
    held_ = false;
}

void PointerFeed::MouseDown(Vector2 position) {
    if (fingerDown_)
        return;
    lastWasTouch_ = false;
    mouseUsed_ = true;
    Press(position);
}

void PointerFeed::MouseUp(Vector2 position) {
    if (fingerDown_)
        return;
    lastWasTouch_ = false;
    mouseUsed_ = true;
    Release(position);
}

void PointerFeed::MouseMove(Vector2 position) {
    if (fingerDown_)
        return;
    position_ = position;
    lastWasTouch_ = false;
    mouseUsed_ = true;
}

void PointerFeed::FingerDown(std::int64_t finger, Vector2 position) {
    lastWasTouch_ = true;
    // A finger that lands during a mouse hold never becomes the tracked one, so its moves and lift
    // are ignored too.
    if (fingerDown_ || held_)
        return;
    fingerDown_ = true;
    finger_ = finger;
    Press(position);
}

void PointerFeed::FingerMove(std::int64_t finger, Vector2 position) {
    if (fingerDown_ && finger == finger_)
        position_ = position;
}

void PointerFeed::FingerUp(std::int64_t finger, Vector2 position) {
    if (!fingerDown_ || finger != finger_)
        return;
    fingerDown_ = false;
    Release(position);
}

PointerState PointerFeed::TakeFrame() {
    PointerState state{held_, pressed_, released_, withheldAt_.value_or(position_)};
    pressed_ = false;
    released_ = false;
    // The kept position outlasts the withholding by one snapshot, so a release made meanwhile
    // lands there.
    if (!withheld_)
        withheldAt_.reset();
    lastTaken_ = state.position;
    return state;
}

void PointerFeed::Withhold(bool withheld, std::optional<Vector2> releaseAt) {
    if (withheld && !withheld_) {
        withheldAt_ = lastTaken_;
        if (held_ && releaseAt) {
            withheldAt_ = *releaseAt;
            // With held_ cleared here, the player's real release finds nothing held and adds no
            // second edge.
            held_ = false;
            released_ = true;
        }
    }
    withheld_ = withheld;
}

}  // namespace platform
