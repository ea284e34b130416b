#pragma once
// The Moving behaviour: the unit's navigator already follows the target; this watches, once per
// frame, for the target to come within attack range and then sends the unit on to Attack. A
// shooter also needs to see the target from where it holds its bow: on its way it may come within
// range where an edge or a rock still hides the target, and it walks on.
//
// When no complete path leads to the target (it stands on a plateau, or the unit on a rock), the
// follow would only take the unit to the end of a partial path, which need not be in range. The
// watch then heads the unit for the nearest point it can walk to from which it can attack (see
// ApproachPoint.h), as it does for a shooter whose target is in range but hidden, and gives the
// target up (TargetUnreachable, back to Idle) when there is none, or when it stays stuck short of
// that point; it then stops where it stands. A target given up is left out of the unit's searches
// until it moves or the unit is carried. A unit just put down by the hand and held up by others
// standing in front of a target it can walk to takes a free place within range of it the same
// way (never giving that target up).

#include <memory>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"
#include "platform/navigation/NavPath.h"
#include "statemachine/StateData.h"

class Character;
class IAttackable;

class MovingStateController final : public Tessark::StateMachine::IStateController {
public:
    // How often a followed target's path is checked for being complete.
    static constexpr float kPathCheckInterval = 0.25f;
    // How far the target may move before the approach point is looked for again.
    static constexpr float kReplanDistance = 0.5f;
    // While heading for an approach point the unit is re-planned this often; after this many
    // re-plans without moving it gives up.
    static constexpr float kApproachReplanInterval = 1.0f;
    static constexpr int kStuckReplans = 3;
    // The stopping distance while heading for an approach point: the point itself is the goal.
    static constexpr float kApproachStoppingDistance = 0.1f;
    // A unit put down by the hand within kAfterPutDown, following a target it can walk to, counts
    // as held up by others when, for this many path checks in a row, it came no nearer than this
    // and walked at under half its speed while the target stood.
    static constexpr int kHeldChecks = 4;
    static constexpr float kHeldProgress = 0.1f;
    // Only a unit the hand put down this recently looks for a place of its own when held.
    static constexpr float kAfterPutDown = 8.0f;

    explicit MovingStateController(Character& owner);

    platform::Ref<Character> owner;
    // The watch last started; still set after it ended or was stopped.
    platform::RoutineHandle lookingForReachRoutine;

    // Starts the watch; its first check runs inside this call.
    void OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase> data) override;
    std::shared_ptr<Tessark::StateMachine::ExitDataBase> OnExited() override;

    platform::Routine LookingForTargetReach();

    // True while the unit heads for an approach point rather than following its target.
    bool Approaching() const { return approaching_; }

private:
    // One frame of the partial-path handling; false when the target was given up (the unit has
    // left Moving).
    bool KeepApproach(Character& unit);
    // Whether the unit, standing where it stands, may strike its target: a shooter also needs to
    // see it from where it holds its bow.
    static bool CanStrikeFromHere(const Character& unit);
    // Whether the unit has been held up short of a target it can walk to (measured at each path
    // check).
    bool Held(Character& unit, const platform::Vector3& there);
    void PlanTowards(Character& unit, const platform::Vector3& point, const platform::Vector3& there,
                     float now);
    void HeadFor(Character& unit, const platform::Vector3& point);
    void Follow(Character& unit, IAttackable& target);
    void RestoreStoppingDistance(Character& unit);
    void GiveUp(Character& unit, IAttackable& target);

    platform::NavPath path_;
    float nextCheck_ = 0;
    bool approaching_ = false;
    // The point headed for is a free place round a target others stand in front of, not the
    // approach to a target no path reaches: it is never a reason to give the target up.
    bool makingRoom_ = false;
    // A shooter heads for a place from which it sees a target that stood in range but hidden; the
    // follow of the target would only bring it back where it cannot shoot.
    bool seekingSight_ = false;
    int heldChecks_ = 0;
    float lastDistance_ = 0;
    platform::Vector3 lastTargetAt_{0};
    // The navigator heads for a point picked for this target, not after the target itself; kept
    // across stays in Moving (Attack does not touch the navigator).
    platform::Ref<IAttackable> redirectedFor_;
    platform::Vector3 plannedTargetAt_{0};
    platform::Vector3 plannedFrom_{0};
    int stuckReplans_ = 0;
    float savedStoppingDistance_ = -1;
};
