/*
 * Runs one unit: its health, its target and the state machine that decides what it does. Init
 * builds the machine and starts it; from then on hits, the hand, the march and the state
 * controllers act by firing triggers, and the entry and exit actions bound in BuildMachine do the
 * work of each change. `CurrentTarget` and `isAlive_` are shared by nearly all of it, so the order
 * in which they are set matters. Waits that span frames, such as the target check, the death fade
 * and the march, are coroutines.
 */
#include "units/Character.h"

#include <algorithm>
#include <utility>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/OwnerWait.h"
#include "platform/core/World.h"
#include "platform/navigation/components/NavigationAgent.h"
#include "platform/render/MeshRenderer.h"
#include "units/BattleEvents.h"
#include "units/CharacterNavigator.h"
#include "units/UnitControllers.h"
#include "units/UnitPresentation.h"

using platform::Ref;
using platform::Vector3;
using Tessark::StateMachine::Action;

namespace {

// Stopping distance while marching to the next step, whatever the unit's attack range.
constexpr float kMarchStoppingDistance = 0.3f;
// A carried unit is shown this much larger.
constexpr float kLiftedScale = 1.1f;

}  // namespace

// --- damage event ------------------------------------------------------------------------------

unsigned long long Character::TakeDamageEventList::Subscribe(TakeDamage listener) {
    // The number stored is the number returned, and it only counts up, so unsubscribing twice does
    // not remove somebody else's listener.
    listeners_.emplace_back(next_, std::move(listener));
    return next_++;
}

void Character::TakeDamageEventList::Unsubscribe(unsigned long long subscription) {
    std::erase_if(listeners_, [&](const auto& l) { return l.first == subscription; });
}

void Character::TakeDamageEventList::Invoke(float amount, Character* sender) const {
    // A copy: a listener may unsubscribe (the idle controller leaves Idle from inside it).
    const auto listeners = listeners_;
    // Walking the copy also means that a listener removed during this round is still called in it.
    for (const auto& [id, listener] : listeners)
        listener(amount, sender);
}

// --- fields ------------------------------------------------------------------------------------

Character::Character() = default;
Character::~Character() = default;

void Character::Fields(platform::Archive& ar) {
    ar("Agent", Agent);
    ar("Animator", Animator);
    ar("Navigator", Navigator);
    ar("BulletLaunchPoint", BulletLaunchPoint);
    ar("IsHostage", IsHostage);
    ar("moveSpeed", moveSpeed);
    ar("angularSpeed", angularSpeed);
    ar("attackRange", attackRange);
    ar("detectRange", detectRange);
    ar("maxHealth", maxHealth);
    ar("damage", damage);
    ar("attackCountdown", attackCountdown);
    ar("TEMP_ISENEMY", TEMP_ISENEMY);
    ar("attackState", attackState);
    ar("idleState", idleState);
    ar("hitTarget", hitTarget);
    ar("MeshRenderer", MeshRenderer);
    ar("DefaultMaterial", DefaultMaterial);
}

// --- core --------------------------------------------------------------------------------------

bool Character::CanBeTarget() const {
    // Before Init there is no machine to ask, so being alive decides alone.
    return isAlive_ && (!stateMachine || CurrentState() != UnitState::Flying);
}

// The agent stops at 0.8 of the attack range, so a unit with range 2 halts at 1.6, well inside
// what IsTargetInRangeOfAttack accepts. This also refills the health, so a call in mid-battle
// would heal the unit.
void Character::ApplyStats() {
    if (platform::NavigationAgent* agent = Agent.Get()) {
        agent->SetSpeed(moveSpeed);
        agent->SetAngularSpeed(angularSpeed);
        agent->SetStoppingDistance(attackRange * 0.8f);
    }
    health_ = maxHealth;
}

// Before the machine exists a trigger is dropped, not stored for later.
void Character::Fire(UnitTrigger trigger) {
    if (stateMachine)
        stateMachine->Fire(trigger);
}

// Listeners run after the health has dropped but before death is decided, so they still find the
// unit alive. A blow that leaves exactly 0 kills. A carried unit takes no hits, because Lift
// clears `isAlive_`; false tells the caller that nothing was struck.
bool Character::Hit(float amount, Character* sender) {
    if (!isAlive_)
        return false;
    health_ -= amount;
    RaiseHit(amount, sender);
    if (TakeDamageEvent.HasListeners())
        TakeDamageEvent.Invoke(amount, sender);
    if (health_ <= 0) {
        // Cleared before the trigger: ClearHostageFlag reads it to tell a killed hostage from a
        // freed one.
        isAlive_ = false;
        Fire(UnitTrigger::Die);
    }
    return true;
}

void Character::RaiseHit(float amount, const Character* sender) {
    // A hit without a sender counts as a melee one.
    switch (sender != nullptr ? AttackKindOf(*sender) : AttackKind::Melee) {
        case AttackKind::Melee:
            RaiseBattleEvent(world(), {BattleEventKind::SwordHit, Position(), this, amount});
            break;
        case AttackKind::Ranged:
            RaiseBattleEvent(world(), {BattleEventKind::ArrowHit, Position(), this, amount});
            break;
        case AttackKind::Exploding:
            break;  // one blast however many it hits: the bomber raises it
    }
}

bool Character::IsTargetInRangeOfAttack() const {
    const IAttackable* target = CurrentTarget.Get();
    if (target == nullptr)
        return false;
    // Measured between the two positions, whatever the size of the bodies; the exact range still
    // counts as in reach.
    return platform::math::Distance(target->transform().position(), Position()) <= attackRange;
}

// Looks once a frame for as long as the unit lives; Die stops it. Entering Idle clears the target,
// so one dead target does not keep firing. A target whose object is gone reads as null and fires
// nothing here.
platform::Routine Character::CheckIsTargetAlive() {
    co_await platform::NextFrame{};
    while (true) {
        if (IAttackable* target = CurrentTarget.Get(); target != nullptr && !target->IsAlive()) {
            Fire(UnitTrigger::TargetDie);
        }
        co_await platform::NextFrame{};
    }
}

platform::Routine Character::DoChangeColor() {
    const platform::Color start = unit_presentation::BodyColor(*this);
    const platform::Color end = unit_presentation::DeathColor();
    const float total = unit_presentation::DeathColorTime();
    float t = 0;
    // A fade time of 0 skips the loop, so the division by `total` is never by zero.
    while (t < total) {
        t += platform::Time::deltaTime();
        unit_presentation::SetBodyColor(*this, platform::math::Lerp(start, end, t / total));
        co_await platform::NextFrame{};
    }
}

// --- behaviour machine -------------------------------------------------------------------------

UnitControllerFactories& UnitControllerFactories::Installed() {
    // One set shared by all units, made on the first call. It has to be filled before units are
    // initialised, since BuildMachine asks it only once for each unit.
    static UnitControllerFactories factories;
    return factories;
}

// Stats and machine must be ready before the first trigger, which takes the unit out of Default
// into Hostage or Idle. A repeated call changes nothing.
void Character::Init() {
    if (isInited)
        return;
    isInited = true;
    ApplyStats();
    unit_presentation::PrepareDeathFade(*this);
    // The death fade's routine is made now and started at death: its frame is taken while the
    // unit wakes, not in the middle of a fight.
    deathFade_.emplace(DoChangeColor());
    BuildMachine();
    Fire(IsHostage ? UnitTrigger::HostageRequest : UnitTrigger::Init);
    StartRoutine(CheckIsTargetAlive());
}

// The usual round is Idle, Moving, Attack, and back to Moving when the target goes away. The
// actions are bound to `this`, so the machine must not be used after the unit is gone.
void Character::BuildMachine() {
    stateMachine = std::make_unique<UnitMachine>(UnitState::Default);
    UnitMachine& m = *stateMachine;
    // Keeps Death final: without it a march order or a lift fired at a fallen unit would set it
    // going again.
    const auto notDead = [this] { return stateMachine->currentState() != UnitState::Death; };
    const UnitControllerFactories& factories = UnitControllerFactories::Installed();

    m.Configure(UnitState::Default)
        .Permit(UnitTrigger::HostageRequest, UnitState::Hostage)
        .Permit(UnitTrigger::Init, UnitState::Idle);

    m.Configure(UnitState::AnyState)
        .SetAsAnyState()
        .PermitIf(UnitTrigger::TargetDie, UnitState::Idle, notDead)
        .PermitIf(UnitTrigger::GodStart, UnitState::Flying, notDead)
        .PermitIf(UnitTrigger::NextStepRequest, UnitState::NextStepMoving, notDead)
        .Permit(UnitTrigger::Die, UnitState::Death);

    // An empty factory leaves the state without a controller; the moving one below is treated
    // alike.
    if (factories.makeHostage)
        hostageController_ = factories.makeHostage(*this);
    m.Configure(UnitState::Hostage, hostageController_.get())
        .OnExit(Action::Bind(this, &Character::ClearHostageFlag))
        .Permit(UnitTrigger::HostageRemove, UnitState::Idle);

    m.Configure(UnitState::NextStepMoving)
        .OnEnter(Action::Bind(this, &Character::ClearTarget))
        .Permit(UnitTrigger::NextStepCompleted, UnitState::Idle);

    // Idle and attack controllers are set as fields, unlike the made ones. A unit without them
    // could not fight, so it fails here with its name in the message.
    BaseIdleStateController* idle = idleState.Get();
    if (idle == nullptr)
        throw std::logic_error("unit '" + gameObject().name + "' has no idle controller (idleState)");
    idle->SetOwner(this);
    // Idle begins without a target and hands over the one it finds as exit data on the way to
    // Moving.
    m.Configure(UnitState::Idle, idle)
        .OnEnter(Action::Bind(this, &Character::DropTarget))
        .OnExitData([this](auto& transition) { AdoptFoundTarget(transition); })
        .Permit(UnitTrigger::TargetFound, UnitState::Moving);

    if (factories.makeMoving)
        movingController_ = factories.makeMoving(*this);
    m.Configure(UnitState::Moving, movingController_.get())
        .Permit(UnitTrigger::TargetReached, UnitState::Attack)
        .Permit(UnitTrigger::TargetUnreachable, UnitState::Idle);

    BaseAttackStateController* attack = attackState.Get();
    if (attack == nullptr) {
        throw std::logic_error("unit '" + gameObject().name + "' has no attack controller (attackState)");
    }
    attack->SetOwner(this);
    m.Configure(UnitState::Attack, attack).Permit(UnitTrigger::TargetWentAway, UnitState::Moving);

    m.Configure(UnitState::Flying)
        .OnEnter(Action::Bind(this, &Character::Lift))
        .OnExit(Action::Bind(this, &Character::PutDown))
        .Permit(UnitTrigger::GodStop, UnitState::Idle);

    m.Configure(UnitState::Death).OnEnter(Action::Bind(this, &Character::Die));
}

void Character::ClearHostageFlag() {
    // Cleared on each way out of Hostage, death included.
    IsHostage = false;
    // Leaving Hostage alive is being freed; a hostage killed leaves it for Death.
    if (isAlive_)
        RaiseBattleEvent(world(), {BattleEventKind::HostageFreed, Position(), this});
}

void Character::ClearTarget() {
    CurrentTarget = nullptr;
}

// Unlike ClearTarget, also stops the navigator from following; a march needs no such step, as it
// sets a destination of its own.
void Character::DropTarget() {
    CurrentTarget = nullptr;
    if (CharacterNavigator* navigator = Navigator.Get())
        navigator->SetTarget(nullptr);
}

void Character::AdoptFoundTarget(Tessark::StateMachine::ITransition<UnitState, UnitTrigger>& transition) {
    auto* found = dynamic_cast<BaseIdleStateController::ExitData*>(transition.ExitData().get());
    // Leaving Idle by a lift, a march or death need not bring a found target; then nothing is
    // adopted.
    if (found == nullptr)
        return;
    CurrentTarget = found->Target;
    if (CharacterNavigator* navigator = Navigator.Get()) {
        IAttackable* target = found->Target.Get();
        // The target may have gone since it was found, and the navigator then gets none.
        navigator->SetTarget(target != nullptr ? &target->transform() : nullptr);
    }
}

void Character::Lift() {
    CurrentTarget = nullptr;
    if (BaseIdleStateController* idle = idleState.Get())
        idle->ForgetLeftOut();
    if (CharacterNavigator* navigator = Navigator.Get())
        navigator->SetTarget(nullptr);
    if (platform::NavigationAgent* agent = Agent.Get())
        agent->SetEnabled(false);
    // While carried the unit counts as not alive, so Hit refuses it and CanBeTarget is false.
    // PutDown undoes this.
    isAlive_ = false;
    // The scale is remembered on the first lift only and each lift starts from it, so the growth
    // never piles up to 1.1 x 1.1 = 1.21.
    if (!defaultScale)
        defaultScale = transform().localScale();
    transform().SetLocalScale(*defaultScale * kLiftedScale);
}

// Bound to the exit of Flying, so it runs for a march order in mid-air as well as for GodStop.
void Character::PutDown() {
    isAlive_ = true;
    putDownAt_ = platform::Time::time();
    if (platform::NavigationAgent* agent = Agent.Get())
        agent->SetEnabled(true);
    if (defaultScale)
        transform().SetLocalScale(*defaultScale);
}

void Character::Die() {
    RaiseBattleEvent(world(), {BattleEventKind::UnitDeath, Position(), this});
    if (CharacterNavigator* navigator = Navigator.Get())
        navigator->SetTarget(nullptr);
    unit_presentation::SetAnimationTrigger(*this, "Die");
    // Has to come before the fade is started below, or it would stop that too. It also ends the
    // target check.
    StopAllRoutines();
    if (platform::NavigationAgent* agent = Agent.Get())
        agent->SetEnabled(false);
    unit_presentation::HideColliders(*this);
    unit_presentation::DisableOutline(*this);
    // The exchange empties the prepared fade as it is taken, so it cannot be started twice; with
    // none left a new one is made.
    StartRoutine(deathFade_ ? std::move(*std::exchange(deathFade_, std::nullopt)) : DoChangeColor());
}

// --- the march -----------------------------------------------------------------------------------

void Character::ForcedMoveToPoint(Vector3 point) {
    // The task is not kept, so the caller learns nothing of the arrival.
    March(point);
}

// Agent and Navigator must both be set: they are used here without a test.
platform::Task Character::March(Vector3 point) {
    platform::NavigationAgent* agent = Agent.Get();
    // Leaving the state it was in first: an approach puts back the stopping distance it lowered.
    Fire(UnitTrigger::NextStepRequest);
    const float remembered = agent->StoppingDistance();
    agent->SetStoppingDistance(kMarchStoppingDistance);
    Navigator->SetDestination(point);
    const Ref<platform::NavigationAgent> agentRef(agent);
    // Waits while the condition holds. The agent is looked up again on each check because it can
    // vanish between frames, which also ends the wait.
    platform::OwnerWait walking(*this, [agentRef] {
        platform::NavigationAgent* a = agentRef.Get();
        return a != nullptr && a->RemainingDistance() > a->StoppingDistance();
    });
    if (!co_await walking || !agentRef)
        co_return;  // the unit or its agent is gone (the level was unloaded meanwhile)
    // Put back before the trigger, so Idle and the next approach start with the unit's own
    // distance.
    agentRef->SetStoppingDistance(remembered);
    // Permitted only from NextStepMoving, so a unit lifted or killed on the way is not sent to
    // Idle by it.
    Fire(UnitTrigger::NextStepCompleted);
}
