#pragma once
// The Idle behaviour of units that shoot: every 0.1 s it picks the nearest enemy by horizontal
// distance, within the unit's detect range, that it can see from its launch point with nothing on
// the "Ground" layer in between. Whether the enemy can be walked to, and how high it stands, do
// not matter.

#include <memory>
#include <optional>

#include "platform/core/Routine.h"
#include "units/UnitControllers.h"

class RangeIdleStateController final : public SearchingIdleStateController {
    SKYHAND_COMPONENT(RangeIdleStateController)

public:
    static constexpr float kSearchInterval = 0.1f;
    // The one layer that blocks the unit's sight.
    static constexpr const char* kSightBlockingLayer = "Ground";

    RangeIdleStateController() = default;

    // The search: one pass at once, then one every kSearchInterval until a pass finds a target.
    platform::Routine DoLookingForTarget();

    // One pass: the nearest visible candidate within the detect range, ties to the earlier unit
    // of the roster; none when no candidate qualifies.
    Character* ChooseTarget() override;

    // While the fight stands still: where the unit can find its nearest foe (behaviours/FoeSeek.h).
    std::optional<platform::Vector3> PlaceToFindAFoe() override;
    // Whether a ray from the owner's launch point to the candidate's hit-target point meets
    // nothing on the "Ground" layer.
    bool CanSee(const Character& candidate) const;
    // Whether a ray from `origin` to `aim` meets nothing on the "Ground" layer.
    static bool IsSightClear(const platform::Vector3& origin, const platform::Vector3& aim);

protected:
    platform::Routine SearchRoutine() override { return DoLookingForTarget(); }
};
