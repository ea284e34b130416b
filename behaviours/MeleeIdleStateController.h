#pragma once
// The Idle behaviour of units that fight hand to hand: every 0.05 s it picks the nearest enemy by
// walking distance over the navmesh, within the unit's detect range, standing at the unit's own
// height. It only chooses; the unit's state table sends it on to Moving.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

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

    MeleeIdleStateController() = default;

    // Sum of the straight legs between the path's corners; 0 below two corners. The status is the
    // caller's business.
    static float PathLength(const platform::NavPath& path);

    // The search: one pass at once, then one every kSearchInterval until a pass finds a target.
    platform::Routine LookingForTarget();

    // One pass: the nearest candidate by complete walking path within the detect range, ties to
    // the earlier unit of the roster; none when no candidate qualifies. Candidates are measured
    // nearest first by a bound the walk can never beat, and the pass stops as soon as no one left
    // can win: the same choice as measuring everybody (docs/behaviours.md), with a fraction of the
    // path queries in a big fight.
    Character* ChooseTarget() override;

    // While the fight stands still: where the unit can find its nearest foe (behaviours/FoeSeek.h).
    std::optional<platform::Vector3> PlaceToFindAFoe() override;

    // When enabled, every pass of every melee search also measures every candidate and counts
    // the passes whose choice differs. For the tests that hold the two ways to the same choice.
    struct SearchCheck {
        bool enabled = false;
        long long passes = 0;
        long long mismatches = 0;
    };
    static SearchCheck searchCheck;

    // Slack on the bound, against rounding in the path's corners.
    static constexpr float kBoundSlack = 0.05f;

protected:
    platform::Routine SearchRoutine() override { return LookingForTarget(); }

private:
    struct Candidate {
        Character* unit;
        platform::Vector3 there;
        std::size_t order;  // place among the candidates, in roster order
        float bound;        // the walk there is never shorter
    };

    // The units that pass the cheap tests (side, height, alive, state, left out), in roster order.
    void CollectCandidates(Character& unit);
    // The choice measured nearest first, stopping when nobody left can win.
    Character* ChooseNearestFirst(Character& unit);
    // The choice with a path to every candidate.
    Character* ChooseByEveryPath(Character& unit);

    platform::NavPath path_;  // reused by every pass, so a pass allocates nothing in steady play
    std::vector<Candidate> candidates_;
};
