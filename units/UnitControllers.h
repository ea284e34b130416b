#pragma once
// The bases of the controllers a unit binds to its Idle and Attack states. Each unit template
// carries one idle and one attack controller as components beside its Character, so level
// designers choose the kind (melee, ranged, exploding) and its settings in the scene files; the
// unit refers to them by its `idleState` and `attackState` fields.

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "statemachine/StateData.h"
#include "units/IAttackable.h"

class Character;

class BaseIdleStateController : public platform::Component, public Tessark::StateMachine::IStateController {
public:
    // The exit data of Idle: the target the unit is to pursue (none when it found nothing).
    class ExitData final : public Tessark::StateMachine::ExitDataBase {
    public:
        explicit ExitData(platform::Ref<IAttackable> t) : Target(std::move(t)) {}
        platform::Ref<IAttackable> Target;
    };

    Character* owner() const { return owner_.Get(); }
    void SetOwner(Character* unit);

    // Subscribes the damage reaction; overrides call this first.
    void OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase> data) override;
    // Unsubscribes the damage reaction; returns none. Overrides call this first.
    std::shared_ptr<Tessark::StateMachine::ExitDataBase> OnExited() override;

    // The target chosen by the last successful search or damage reaction; never cleared.
    platform::Ref<IAttackable> target;

    // One search pass: the candidate to pursue, or none. The searches of each kind say how.
    virtual Character* ChooseTarget() { return nullptr; }

    // A target the unit gave up because it could walk to no point to attack it from. The
    // searches leave it out until something the unit did not do itself changes the case: the
    // target moves more than kLeaveOutDistance, or the unit is carried (ForgetLeftOut). A unit
    // walking or being pushed about does not let it back in, so the unit does not go back and
    // forth between Idle and Moving over it.
    static constexpr float kLeaveOutDistance = 0.5f;
    void LeaveOut(IAttackable& given);
    bool IsLeftOut(const IAttackable& candidate);
    // The unit was lifted: wherever it is put down, every target is worth a look again.
    void ForgetLeftOut() { leftOut_.clear(); }

    // A unit on a top it cannot walk down from (a plateau, a ledge, a shelf) that has found
    // nothing to do for this long jumps down to the floor below, by the nearest jump of the
    // top's edges, and looks again from there. A unit with a target never does: an archer up there
    // that sees its target in range shoots from where it stands.
    static constexpr float kGetDownAfter = 2.0f;
    // While getting down the unit stops this close to the landing point, not short of the jump.
    static constexpr float kGetDownStoppingDistance = 0.1f;
    bool GettingDown() const { return gettingDown_; }

    // While the whole fight stands still (FightStandstill), a unit that finds nothing heads for
    // the place this gives, once a second, until a search of its own takes a target: where it
    // can see or reach its nearest foe. None: nowhere to go (the kinds of idle say where).
    static constexpr float kSeekInterval = 1.0f;
    virtual std::optional<platform::Vector3> PlaceToFindAFoe() { return std::nullopt; }
    bool Seeking() const { return seeking_; }

protected:
    // The search routine: a pass at once, then one every `interval` seconds of game time, until a
    // pass finds a target, which becomes `target` before TargetFound is fired. Between passes a
    // unit that found nothing for kGetDownAfter gets down from the top it stands on.
    platform::Routine SearchUntilFound(float interval);
    // Put back the stopping distance lowered for getting down or seeking (leaving Idle does).
    void EndGettingDown();
    void EndSeeking();

private:
    // A hit while Idle turns the unit to its attacker when a complete path leads there.
    void OwnerOnTakeDamageEvent(float damage, Character* sender);

    struct LeftOut {
        platform::Ref<IAttackable> target;
        platform::Vector3 targetAt;
    };

    // Starts getting down when the unit stands on a top; ends it once it is down.
    void GetDownFromTop(Character& unit);
    // Heads for PlaceToFindAFoe while the fight stands still.
    void SeekFoe(Character& unit);

    platform::Ref<Character> owner_;
    unsigned long long damageSubscription_ = 0;
    std::vector<LeftOut> leftOut_;
    bool gettingDown_ = false;
    bool seeking_ = false;
    float nextSeekAt_ = 0;
    float savedStoppingDistance_ = 0;
    float jumpFromHeight_ = 0;
};

// The base of the idles that search for a target (melee and ranged): entering Idle subscribes the
// damage reaction and starts the search on the unit (its first pass runs inside), leaving stops
// the search and hands out the target found (none when it never found one). Each kind says only
// how often it searches and how one pass chooses (ChooseTarget).
class SearchingIdleStateController : public BaseIdleStateController {
public:
    // The search last started; still set after it ended or was stopped.
    platform::RoutineHandle lookingForTargetRoutine;

    void OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase> data) final;
    std::shared_ptr<Tessark::StateMachine::ExitDataBase> OnExited() final;

protected:
    SearchingIdleStateController() = default;
    // The search routine each kind of idle runs while its unit waits, not yet started.
    virtual platform::Routine SearchRoutine() = 0;

private:
    std::shared_ptr<ExitData> exitData_;
};

// How a unit's attack strikes: what its hits look and sound like, where it stands to attack, how
// the lab's players judge it.
enum class AttackKind {
    Melee,      // a blade, from beside its target
    Ranged,     // arrows, from a distance
    Exploding,  // one blast that hits everything within its reach, the bomber included
};

class BaseAttackStateController : public platform::Component, public Tessark::StateMachine::IStateController {
public:
    // Each kind of attack says which it is; an attack that does not strikes with a blade.
    virtual AttackKind kind() const { return AttackKind::Melee; }

    Character* owner() const { return owner_.Get(); }
    void SetOwner(Character* unit);

private:
    platform::Ref<Character> owner_;
};

// The kind of `unit`'s attack; a blade for a unit without an attack controller.
AttackKind AttackKindOf(const Character& unit);
