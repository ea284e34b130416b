#pragma once
// A pointer script whose clock starts in a given frame, so its times count from then (a level's
// start, or the moment a test installs it), its world points seen through the main camera.

#include "platform/input/Input.h"
#include "platform/input/PointerScript.h"

namespace app {

class ScriptFromFrame final : public platform::IPointerProvider {
public:
    ScriptFromFrame(platform::PointerScript script, platform::FrameClock start);

    platform::PointerState ReadFrame(const platform::FrameClock& clock,
                                     const platform::PointerState& previous) override;

private:
    platform::ScriptedPointer pointer_;
    platform::FrameClock start_;
};

}  // namespace app
