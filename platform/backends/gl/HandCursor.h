#pragma once
// The hand the mouse moves over the game, drawn in place of the system's arrow: open while the
// button is up, closed round what it holds while it is down. Not drawn for touches (the finger
// is the hand) nor before the pointer has been anywhere; the backend decides that.

#include "platform/input/Pointer.h"
#include "platform/math/Math.h"

namespace platform::gl {

class UiBatch;

// Draws the hand for `pointer` (pixels, origin bottom-left) on the batch's screen.
void DrawHandCursor(UiBatch& batch, const PointerState& pointer);

}  // namespace platform::gl
