/*
 * Turns the time since the hint began into the hand's position and state, and places interface
 * elements at a screen pixel. PoseAt keeps nothing between calls: it folds the time into one cycle
 * and picks the phase from that.
 */
#include "ui/HandHintMotion.h"

#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace hand_hint {
namespace {

// Eases in and out, so the hand starts and stops softly like a finger does.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

platform::Vector2 Between(const platform::Vector2& a, const platform::Vector2& b, float t) {
    return a + (b - a) * Smooth(t);
}

}  // namespace

Pose PoseAt(float time, const platform::Vector2& hero, const platform::Vector2& drop,
            const platform::Vector2& rest) {
    Pose pose;
    // Negated so that a NaN time also counts as not started.
    if (!(time >= kFirstShowingAfter)) {
        pose.fingertip = rest;
        return pose;
    }
    const float t = std::fmod(time - kFirstShowingAfter, kCycle);
    if (t < kComeInEnd) {
        pose.fingertip = Between(rest, hero, t / kComeInEnd);
        pose.visible = true;
    } else if (t < kPressEnd) {
        pose.fingertip = hero;
        pose.visible = pose.pressed = true;
    } else if (t < kDragEnd) {
        // At time 2.0, t is 1.2, so the drag is 0.3 done and Smooth puts the fingertip 0.216 of
        // the way to drop.
        pose.fingertip = Between(hero, drop, (t - kPressEnd) / (kDragEnd - kPressEnd));
        pose.visible = pose.pressed = true;
    } else if (t < kReleaseEnd) {
        pose.fingertip = drop;
        pose.visible = true;
    } else {
        pose.fingertip = rest;
    }
    return pose;
}

void PlaceAt(platform::UiElement& element, const platform::Vector2& pixel, float scale) {
    element.rect.anchorMin = element.rect.anchorMax = {0, 0};
    // A scale of zero or below cannot be divided by, so the pixel is then used as it is.
    element.rect.position = scale > 0 ? pixel / scale : pixel;
}

}  // namespace hand_hint
