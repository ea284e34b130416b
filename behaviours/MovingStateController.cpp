#include "behaviours/MovingStateController.h"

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
    stuckReplans_ = 0;
    if (Character* unit = owner.Get())
        lookingForReachRoutine = unit->StartRoutine(LookingForTargetReach());
}

std::shared_ptr<Tessark::StateMachine::ExitDataBase> MovingStateController::OnExited() {
    if (Character* unit = owner.Get(); unit != nullptr && lookingForReachRoutine)
        unit->StopRoutine(lookingForReachRoutine);
    if (Character* unit = owner.Get())
        RestoreStoppingDistance(*unit);
    approaching_ = false;
    return nullptr;
}

platform::Routine MovingStateController::LookingForTargetReach() {
    // The routine runs on the owner, which owns this controller: both go together.
    while (true) {
        Character* unit = owner.Get();
        if (unit == nullptr)
            co_return;
        if (unit->IsTargetInRangeOfAttack()) {
            unit->Fire(UnitTrigger::TargetReached);
            co_return;
        }
        if (!KeepApproach(*unit))
            co_return;
        co_await platform::NextFrame{};
    }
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
        if (!targetMoved && now < nextCheck_)
            return true;
        if (!targetMoved) {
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

    if (agent->CalculatePath(there, path_) == platform::NavPathStatus::Complete) {
        if (redirectedFor_.Get() == target)
            Follow(unit, *target);
        approaching_ = false;
        nextCheck_ = now + kPathCheckInterval;
        return true;
    }
    const std::optional<Vector3> point = approach::FindApproachPoint(unit, *target);
    if (!point) {
        GiveUp(unit, *target);
        return false;
    }
    HeadFor(unit, *point);
    plannedTargetAt_ = there;
    plannedFrom_ = unit.Position();
    nextCheck_ = now + kApproachReplanInterval;
    return true;
}

void MovingStateController::HeadFor(Character& unit, const Vector3& point) {
    platform::NavigationAgent* agent = unit.Agent.Get();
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
