#pragma once
// What the editor asks of the location a level is played on: where a unit put down at a point
// lands, and which obstacle stands too close to a unit. The game's own location answers it
// (WorldGround.h); tests may answer it with a flat field.

#include <optional>
#include <string>

#include "platform/math/Math.h"

namespace editor {

class LevelGround {
public:
    virtual ~LevelGround() = default;
    // Where a unit put down at (x, z), aimed from above, lands by the hand's rule; none where
    // there is no room for it.
    virtual std::optional<platform::Vector3> LandingPoint(float x, float z) = 0;
    // The name of an obstacle rising above a unit standing at `feet` that is within `clearance`
    // of it across; none when it stands clear.
    virtual std::optional<std::string> ObstacleNear(const platform::Vector3& feet, float clearance) = 0;
};

}  // namespace editor
