#pragma once
// Where the pointer comes from: the desktop's mouse or touch, a pointer script, a recording.

#include "platform/core/Time.h"
#include "platform/input/Pointer.h"

namespace platform {

class IPointerProvider {
public:
    virtual ~IPointerProvider() = default;

    // The pointer for the frame now starting, read once per frame right after the clock advanced.
    // `previous` is the last frame's state (all false at the first frame).
    virtual PointerState ReadFrame(const FrameClock& clock, const PointerState& previous) = 0;
};

}  // namespace platform
