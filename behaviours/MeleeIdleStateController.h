#pragma once
// The Idle behaviour of units that fight hand to hand: every 0.05 s it picks the nearest enemy by
// walking distance over the navmesh, within the unit's detect range, standing at the unit's own
// height. It only chooses; the unit's state table sends it on to Moving.

#include <memory>

#include "platform/core/Routine.h"
#include "platform/navigation/NavPath.h"
#include "units/UnitControllers.h"

class MeleeIdleStateController final : public SearchingIdleStateController {
    SKYHAND_COMPONENT(MeleeIdleStateController)

public:
    // Seconds of game time between two passes of the search.
    static constexpr float kSearchInterval = 0.05f;
    // A candidate more than this far above or below the unit is not looked at.
    static constexpr float kHeightTolerance = 0.3f;

    MeleeIdleStateController() : SearchingIdleStateController(kSearchInterval) {}

    // Sum of the straight legs between the path's corners; 0 below two corners. The status is the
    // caller's business.
    static float PathLength(const platform::NavPath& path);

    platform::Routine LookingForTarget();
    // One pass: the nearest candidate by complete walking path within the detect range, ties to
    // the earlier unit of the roster; none when no candidate qualifies.
    Character* ChooseTarget() override;

private:
    platform::NavPath path_;  // reused by every pass, so a pass allocates nothing in steady play
};
