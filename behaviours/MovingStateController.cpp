#include "behaviours/MovingStateController.h"

#include <limits>

#include "behaviours/ApproachPoint.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/navigation/components/NavigationAgent.h"
#include "units/Character.h"
#include "units/CharacterNavigator.h"
#include "units/UnitControllers.h"

using platform::Vector3;

MovingStateController::MovingStateController(Character& unit) : owner(unit) {}

void MovingStateController::OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase>) {
    nextCheck_ = 0;
    approaching_ = false;
    makingRoom_ = false;
    seekingSight_ = false;
    stuckReplans_ = 0;
    heldChecks_ = 0;
    lastDistance_ = std::numeric_limits<float>::infinity();
    if (Character* unit = owner.Get())
        lookingForReachRoutine = unit->StartRoutine(LookingForTargetReach());
}

std::shared_ptr<Tessark::StateMachine::ExitDataBase> MovingStateController::OnExited() {
    if (Character* unit = owner.Get(); unit != nullptr && lookingForReachRoutine)
        unit->StopRoutine(lookingForReachRoutine);
    if (Character* unit = owner.Get())
        RestoreStoppingDistance(*unit);
    approaching_ = false;
    makingRoom_ = false;
    return nullptr;
}

platform::Routine MovingStateController::LookingForTargetReach() {
    // The routine runs on the owner, which owns this controller: both go together.
    while (true) {
        Character* unit = owner.Get();
        if (unit == nullptr)
            co_return;
        if (unit->IsTargetInRangeOfAttack() && CanStrikeFromHere(*unit)) {
            unit->Fire(UnitTrigger::TargetReached);
            co_return;
        }
        if (!KeepApproach(*unit))
            co_return;
        co_await platform::NextFrame{};
    }
}

bool MovingStateController::CanStrikeFromHere(const Character& unit) {
    // A sword reaches round an edge; an arrow does not. A shooter in range attacks only once
    // nothing lies between its bow and the target.
    const IAttackable* target = unit.CurrentTarget.Get();
    return target == nullptr || !approach::Shoots(unit) || approach::SeesFrom(unit, *target, unit.Position());
}

bool MovingStateController::KeepApproach(Character& unit) {
    IAttackable* target = unit.CurrentTarget.Get();
    platform::NavigationAgent* agent = unit.Agent.Get();
    if (target == nullptr || agent == nullptr)
        return true;
    const float now = platform::Time::time();
    const Vector3 there = target->transform().position();
    if (approaching_) {
        const bool targetMoved = platform::math::Distance(there, plannedTargetAt_) > kReplanDistance;
        // At the point and still out of range: it was a step round others; look on from there.
        const bool arrived = makingRoom_ && agent->RemainingDistance() <= kApproachStoppingDistance + 0.05f;
        if (!targetMoved && !arrived && now < nextCheck_)
            return true;
        if (!targetMoved && !makingRoom_) {
            // Standing short of the point (others in the way, or it could not be reached after
            // all) for several re-plans in a row: give up rather than wait for ever.
            const bool moved = platform::math::Distance(unit.Position(), plannedFrom_) > 0.2f;
            stuckReplans_ = moved ? 0 : stuckReplans_ + 1;
            if (stuckReplans_ >= kStuckReplans) {
                GiveUp(unit, *target);
                return false;
            }
        }
    } else if (now < nextCheck_) {
        return true;
    }

    const bool complete = agent->CalculatePath(there, path_) == platform::NavPathStatus::Complete;
    // A shooter up on a top stays there while it can shoot its target from somewhere on it, and
    // gives the target up when it cannot; it gets down only once it has nothing to do up there
    // (the idle search's way down).
    const bool staysUp = complete && path_.jumps > 0 && approach::Shoots(unit);
    const std::optional<Vector3> pointUp =
        staysUp ? approach::FindApproachPoint(unit, *target, approach::Among::Nobody, true) : std::nullopt;
    if (staysUp && !pointUp) {
        GiveUp(unit, *target);
        return false;
    }
    // A shooter whose target is in range but hidden (an edge, a rock) heads for a place in sight
    // as it does below a top, and keeps to it at each re-plan even where the walk takes it out of
    // range for a while; it gives the target up when no place sees it.
    if (complete && !pointUp && approach::Shoots(unit) && unit.IsTargetInRangeOfAttack() &&
        !CanStrikeFromHere(unit))
        seekingSight_ = true;
    if (complete && !pointUp && !(seekingSight_ && !makingRoom_)) {
        // Others standing between the unit and its target stop it short of its range: the
        // crowd only steers round them close by and the unit pushes against their backs. It
        // takes a free place within range of the target instead, looked for again at each
        // re-plan (and on reaching a step round others), until it is in range.
        if (makingRoom_ || Held(unit, there)) {
            if (const std::optional<Vector3> spot =
                    approach::FindApproachPoint(unit, *target, approach::Among::Others)) {
                makingRoom_ = true;
                PlanTowards(unit, *spot, there, now);
                return true;
            }
        }
        if (redirectedFor_.Get() == target)
            Follow(unit, *target);
        approaching_ = false;
        makingRoom_ = false;
        nextCheck_ = now + kPathCheckInterval;
        return true;
    }
    makingRoom_ = false;
    const std::optional<Vector3> point = pointUp ? pointUp : approach::FindApproachPoint(unit, *target);
    if (!point) {
        GiveUp(unit, *target);
        return false;
    }
    PlanTowards(unit, *point, there, now);
    return true;
}

bool MovingStateController::Held(Character& unit, const Vector3& there) {
    // Measured once a path check: no nearer by a stride's fraction, walking well below its speed,
    // while the target stands (a chase of a target as fast as the unit is not held). Only a unit
    // the hand put down lately counts: heroes dropped on one spot walk at their target in a file,
    // while the units of a level keep the spacing it gives them and their fights stay as they are.
    const float distance = platform::math::Distance(unit.Position(), there);
    const float speed = platform::math::Length(unit.Agent->Velocity());
    const bool targetStands = platform::math::Distance(there, lastTargetAt_) < kHeldProgress;
    const std::optional<float> putDown = unit.PutDownAt();
    const bool justPutDown = putDown && platform::Time::time() - *putDown <= kAfterPutDown;
    const bool held = justPutDown && distance > lastDistance_ - kHeldProgress &&
                      speed < unit.moveSpeed * 0.5f && targetStands;
    lastDistance_ = distance;
    lastTargetAt_ = there;
    heldChecks_ = held ? heldChecks_ + 1 : 0;
    return heldChecks_ >= kHeldChecks;
}

void MovingStateController::PlanTowards(Character& unit, const Vector3& point, const Vector3& there,
                                        float now) {
    HeadFor(unit, point);
    plannedTargetAt_ = there;
    plannedFrom_ = unit.Position();
    nextCheck_ = now + kApproachReplanInterval;
}

void MovingStateController::HeadFor(Character& unit, const Vector3& point) {
    platform::NavigationAgent* agent = unit.Agent.Get();
    // A negative value means nothing is saved; without this test a second re-plan would store the
    // shortened 0.1 and lose the agent's earlier distance.
    if (savedStoppingDistance_ < 0) {
        savedStoppingDistance_ = agent->StoppingDistance();
        agent->SetStoppingDistance(kApproachStoppingDistance);
    }
    approaching_ = true;
    redirectedFor_ = unit.CurrentTarget;
    if (CharacterNavigator* navigator = unit.Navigator.Get())
        navigator->SetDestination(point);
}

void MovingStateController::Follow(Character& unit, IAttackable& target) {
    RestoreStoppingDistance(unit);
    redirectedFor_ = nullptr;
    if (CharacterNavigator* navigator = unit.Navigator.Get())
        navigator->SetTarget(&target.transform());
}

void MovingStateController::RestoreStoppingDistance(Character& unit) {
    if (savedStoppingDistance_ < 0)
        return;
    if (platform::NavigationAgent* agent = unit.Agent.Get())
        agent->SetStoppingDistance(savedStoppingDistance_);
    savedStoppingDistance_ = -1;
}

void MovingStateController::GiveUp(Character& unit, IAttackable& target) {
    RestoreStoppingDistance(unit);
    approaching_ = false;
    makingRoom_ = false;
    redirectedFor_ = nullptr;
    if (BaseIdleStateController* idle = unit.idleState.Get())
        idle->LeaveOut(target);
    // The unit stops where it stands: walking on towards the point it was heading for would take
    // it somewhere it did not choose, from where its searches would judge the case anew.
    if (CharacterNavigator* navigator = unit.Navigator.Get())
        navigator->SetTarget(nullptr);
    if (platform::NavigationAgent* agent = unit.Agent.Get())
        agent->ResetPath();
    // Idle's search starts over without this target.
    unit.Fire(UnitTrigger::TargetUnreachable);
}
