#pragma once
// What the pointer (a finger on the phone, the mouse on the desktop) did in one frame.
//
// Positions are in pixels of the screen (Screen.h), origin at the bottom-left corner, y up.

#include "platform/math/Math.h"

namespace platform {

struct PointerState {
    bool held = false;      // the primary button is down at the end of this frame's input
    bool pressed = false;   // it went down during this frame
    bool released = false;  // it went up during this frame
    Vector2 position{0, 0};

    bool operator==(const PointerState&) const = default;

    // The state of the next frame when nothing happens in it: same button, same place, no edges.
    PointerState Steady() const { return {held, false, false, position}; }
};

}  // namespace platform
