#pragma once
// What the editor asks of the location a level is played on: where a unit put down at a point
// lands. The game's own location answers it (WorldGround.h); tests may answer it with a flat
// field. Obstacles are read from the location's file by the level checks (LevelChecks.h).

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
};

}  // namespace editor
