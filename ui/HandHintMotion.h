#pragma once
// The motion of the start overlay's hand hint, as a pure function of time: the hand comes in,
// presses on a hero, drags it to a spot ahead and releases it there, then rests and starts over.
// Kept apart from the component so the timing can be checked without a screen.

#include "platform/math/Math.h"

namespace platform {
class UiElement;
}

namespace hand_hint {

// The first showing waits this long after the hint begins, while the start camera settles.
inline constexpr float kFirstShowingAfter = 0.8f;
// Seconds from the start of one showing, each phase ending at its time.
inline constexpr float kComeInEnd = 0.6f;   // the hand glides to the hero
inline constexpr float kPressEnd = 0.9f;    // the finger goes down on it
inline constexpr float kDragEnd = 1.9f;     // the hero is carried to the drop spot
inline constexpr float kReleaseEnd = 2.2f;  // the finger comes up
inline constexpr float kCycle = 2.8f;       // hidden from the release's end until the next showing

struct Pose {
    platform::Vector2 fingertip{0, 0};  // screen pixels, y up
    bool visible = false;
    bool pressed = false;  // the finger is down: the press mark shows under it
};

// `time` is seconds since the hint began (any value; before kFirstShowingAfter the hand is hidden,
// then it repeats every kCycle), `hero` and
// `drop` the screen points of the hero and of the spot it is carried to, `rest` where the hand
// comes in from.
Pose PoseAt(float time, const platform::Vector2& hero, const platform::Vector2& drop,
            const platform::Vector2& rest);

// Puts an interface element anchored at the screen's bottom-left with its pivot on `pixel`;
// `scale` is the interface's reference-to-screen scale.
void PlaceAt(platform::UiElement& element, const platform::Vector2& pixel, float scale);

}  // namespace hand_hint
