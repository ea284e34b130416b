#pragma once
// One step (stage) of a level: where it lies along the depth axis, the camera height for it, and
// where the heroes land when they arrive and leave when it is cleared.

#include "platform/core/Archive.h"
#include "platform/math/Math.h"

struct StepData {
    // A unit belongs to this step when its z lies strictly below this value and strictly above
    // the next step's z (the last step has no lower limit); steps follow towards decreasing z.
    float z = 0;
    // The main camera's world y (height) for this step, despite the name.
    float cameraZ = 0;
    platform::Vector3 LandingPosition{0, 0, 0};
    // Half extents of the landing area; x and z are used.
    platform::Vector3 LandingHalfSize{0, 0, 0};
    // Where the heroes are put before they walk on to the next step.
    platform::Vector3 ExitPosition{0, 0, 0};

    void Fields(platform::Archive& ar) {
        ar("z", z);
        ar("cameraZ", cameraZ);
        ar("LandingPosition", LandingPosition);
        ar("LandingHalfSize", LandingHalfSize);
        ar("ExitPosition", ExitPosition);
    }
};
