/*
 * Runs a unit's time in Idle: it waits for a target from its own search or from a hit it takes,
 * and fires TargetFound once it has one. Both routes store the target before firing, because
 * leaving Idle copies it into the exit data. While the search finds nothing, the unit may jump
 * down from a top or head for a foe. These two moves share one saved stopping distance, so they
 * must never be active together, and leaving Idle ends either one.
 */
#include "units/UnitControllers.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/navigation/components/NavigationAgent.h"
#include "platform/navigation/components/NavigationSystem.h"
#include "units/Character.h"
#include "units/CharacterNavigator.h"
#include "units/FightStandstill.h"

void BaseIdleStateController::SetOwner(Character* unit) {
    owner_ = unit;
}

void BaseAttackStateController::SetOwner(Character* unit) {
    owner_ = unit;
}

void BaseIdleStateController::OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase>) {
    Character* unit = owner();
    // The callback holds a bare this, so the subscription has to be dropped in OnExited.
    damageSubscription_ = unit->TakeDamageEvent.Subscribe(
        [this](float amount, Character* sender) { OwnerOnTakeDamageEvent(amount, sender); });
}

std::shared_ptr<Tessark::StateMachine::ExitDataBase> BaseIdleStateController::OnExited() {
    if (Character* unit = owner())
        unit->TakeDamageEvent.Unsubscribe(damageSubscription_);
    damageSubscription_ = 0;
    return nullptr;
}

void SearchingIdleStateController::OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase> data) {
    BaseIdleStateController::OnEntered(std::move(data));
    // The base subscribes the damage reaction first because the search's first pass runs inside
    // StartRoutine and may already fire TargetFound.
    lookingForTargetRoutine = owner()->StartRoutine(SearchRoutine());
}

std::shared_ptr<Tessark::StateMachine::ExitDataBase> SearchingIdleStateController::OnExited() {
    BaseIdleStateController::OnExited();
    EndGettingDown();
    EndSeeking();
    if (lookingForTargetRoutine)
        world().routines().Stop(lookingForTargetRoutine);
    // The record handed out last time is filled in again when nobody kept it (the transition
    // that took it is long over): leaving Idle is frequent in a fight and needs no allocation.
    if (exitData_ != nullptr && exitData_.use_count() == 1)
        exitData_->Target = target;
    else
        exitData_ = std::make_shared<ExitData>(target);
    return exitData_;
}

void BaseIdleStateController::OwnerOnTakeDamageEvent(float, Character* sender) {
    Character* unit = owner();
    if (unit == nullptr || sender == nullptr || unit->Agent.Get() == nullptr)
        return;
    platform::NavPath path;
    // A partial path counts as no path: a unit hit by a sender it cannot fully walk to stays in
    // Idle.
    if (unit->Agent->CalculatePath(sender->Position(), path) != platform::NavPathStatus::Complete)
        return;
    target = platform::Ref<IAttackable>(static_cast<IAttackable*>(sender));
    unit->Fire(UnitTrigger::TargetFound);
}

void BaseIdleStateController::LeaveOut(IAttackable& given) {
    if (owner() == nullptr)
        return;
    for (LeftOut& entry : leftOut_) {
        // Each target keeps one entry; giving it up again only moves the point its distance is
        // measured from.
        if (entry.target.Get() == &given) {
            entry.targetAt = given.transform().position();
            return;
        }
    }
    leftOut_.push_back({platform::Ref<IAttackable>(&given), given.transform().position()});
}

bool BaseIdleStateController::IsLeftOut(const IAttackable& candidate) {
    bool found = false;
    // Asking also tidies the list: entries whose target is gone or has moved are erased, whichever
    // candidate was asked about. A target 0.5 from its recorded place is still left out; at 0.6
    // its entry goes and it may be chosen again.
    std::erase_if(leftOut_, [&](const LeftOut& entry) {
        const IAttackable* target = entry.target.Get();
        if (target == nullptr)
            return true;
        const bool moved =
            platform::math::Distance(target->transform().position(), entry.targetAt) > kLeaveOutDistance;
        if (!moved && target == &candidate)
            found = true;
        return moved;
    });
    return found;
}

platform::Routine BaseIdleStateController::SearchUntilFound(float interval) {
    // The controller may be destroyed during the wait, so this reference is checked after it,
    // before any member is touched.
    const platform::Ref<BaseIdleStateController> self(this);
    const float getDownAt = platform::Time::time() + kGetDownAfter;
    while (true) {
        Character* unit = owner();
        if (unit == nullptr)
            co_return;
        if (Character* found = ChooseTarget()) {
            target = platform::Ref<IAttackable>(static_cast<IAttackable*>(found));
            // Leaving Idle stops this routine from inside its own pass; it ends here anyway.
            unit->Fire(UnitTrigger::TargetFound);
            co_return;
        }
        // Once a jump down has begun, every pass comes back here to notice its end. A search
        // started at 10 s first tries to get down at 12 s.
        if (gettingDown_ || platform::Time::time() >= getDownAt)
            GetDownFromTop(*unit);
        if (!gettingDown_ && FightStandstill::Of(world()).LongStill(world()))
            SeekFoe(*unit);
        co_await platform::WaitSeconds{interval};
        if (!self)
            co_return;
    }
}

AttackKind AttackKindOf(const Character& unit) {
    const BaseAttackStateController* attack = unit.attackState.Get();
    return attack != nullptr ? attack->kind() : AttackKind::Melee;
}

void BaseIdleStateController::GetDownFromTop(Character& unit) {
    platform::NavigationAgent* agent = unit.Agent.Get();
    CharacterNavigator* navigator = unit.Navigator.Get();
    if (agent == nullptr || navigator == nullptr)
        return;
    const platform::NavWorld& nav = platform::NavigationSystem::Of(world()).navWorld();
    if (gettingDown_) {
        // Down once it stands a climb below where it jumped from, or when it got nowhere.
        const bool down = unit.Position().y < jumpFromHeight_ - 0.5f && !nav.Jumping(agent->Handle());
        // With a jump from height 3, the unit is down below 2.5 once the agent is no longer
        // jumping.
        if (down || agent->RemainingDistance() <= kGetDownStoppingDistance)
            EndGettingDown();
        return;
    }
    const std::optional<platform::NavWorld::Jump> way = nav.WayDown(unit.Position());
    if (!way)
        return;
    // Seeking has to end first: it restores the agent's usual stopping distance, which is saved
    // just below. Otherwise the lowered 0.1 would be saved and kept after landing.
    EndSeeking();
    gettingDown_ = true;
    savedStoppingDistance_ = agent->StoppingDistance();
    jumpFromHeight_ = way->from.y;
    agent->SetStoppingDistance(kGetDownStoppingDistance);
    navigator->SetDestination(way->to);
}

void BaseIdleStateController::EndGettingDown() {
    // OnExited calls this unconditionally; without the check, a stale saved distance would
    // overwrite the agent's own.
    if (!gettingDown_)
        return;
    gettingDown_ = false;
    if (Character* unit = owner()) {
        if (platform::NavigationAgent* agent = unit->Agent.Get())
            agent->SetStoppingDistance(savedStoppingDistance_);
    }
}

void BaseIdleStateController::SeekFoe(Character& unit) {
    platform::NavigationAgent* agent = unit.Agent.Get();
    CharacterNavigator* navigator = unit.Navigator.Get();
    const float now = platform::Time::time();
    if (agent == nullptr || navigator == nullptr || now < nextSeekAt_)
        return;
    // Set before the place is asked for, so a fruitless query also waits a second.
    nextSeekAt_ = now + kSeekInterval;
    const std::optional<platform::Vector3> place = PlaceToFindAFoe();
    if (!place)
        return;
    // The place is the goal: an archer's long stopping distance would leave it behind the rock.
    if (!seeking_) {
        // Saved only when seeking starts, as later rounds would save the lowered distance.
        seeking_ = true;
        savedStoppingDistance_ = agent->StoppingDistance();
        agent->SetStoppingDistance(kGetDownStoppingDistance);
    }
    navigator->SetDestination(*place);
}

void BaseIdleStateController::EndSeeking() {
    if (!seeking_)
        return;
    seeking_ = false;
    nextSeekAt_ = 0;
    if (Character* unit = owner()) {
        if (platform::NavigationAgent* agent = unit->Agent.Get())
            agent->SetStoppingDistance(savedStoppingDistance_);
    }
}
