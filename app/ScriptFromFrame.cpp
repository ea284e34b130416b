/*
 * Replays a pointer script on a clock that reads zero in the start frame.
 */
#include "app/ScriptFromFrame.h"

#include <utility>

#include "platform/camera/Camera.h"

namespace app {

ScriptFromFrame::ScriptFromFrame(platform::PointerScript script, platform::FrameClock start)
    : pointer_(std::move(script),
               [](const platform::Vector3& p) { return platform::Camera::MainWorldToScreen(p); }),
      start_(start) {}

platform::PointerState ScriptFromFrame::ReadFrame(const platform::FrameClock& clock,
                                                  const platform::PointerState& previous) {
    // Works on a copy, so the caller's clock stays as it is. With a start at frame 700, frame 730
    // reaches the script as 30.
    platform::FrameClock local = clock;
    local.time -= start_.time;
    local.frameCount -= start_.frameCount;
    return pointer_.ReadFrame(local, previous);
}

}  // namespace app
