#pragma once
// The hand the mouse moves over the game, drawn in place of the system's arrow: open while the
// button is up, closed round what it holds while it is down. Not drawn for touches (the finger
// is the hand) nor before the pointer has been anywhere.

#include "platform/input/Pointer.h"
#include "platform/math/Math.h"

struct ImDrawList;

namespace platform::desktop {

// Draws the hand for `pointer` (pixels, origin bottom-left) on a screen of `screen` pixels.
void DrawHandCursor(ImDrawList& list, const PointerState& pointer, Vector2 screen);

}  // namespace platform::desktop
