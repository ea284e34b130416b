#pragma once
// The one component every unit carries: heroes, enemies and hostages differ only in the values
// set on their templates. Holds the unit's stats and health, takes hits, dies, raises
// TakeDamageEvent, watches its current target and runs the unit's behaviour machine.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "platform/core/Transform.h"
#include "statemachine/StateMachine.h"
#include "units/IAttackable.h"
#include "units/UnitState.h"

namespace platform {
class Animator;
class MeshRenderer;
class NavigationAgent;
}  // namespace platform
class BaseAttackStateController;
class BaseIdleStateController;
class CharacterNavigator;

class Character final : public platform::Component, public IAttackable {
    SKYHAND_COMPONENT(Character)

public:
    using TakeDamage = std::function<void(float damage, Character* sender)>;
    using UnitMachine = Tessark::StateMachine::StateMachine<UnitState, UnitTrigger>;

    // Multicast damage event; listeners run in the order they subscribed.
    class TakeDamageEventList {
    public:
        unsigned long long Subscribe(TakeDamage listener);
        void Unsubscribe(unsigned long long subscription);
        bool HasListeners() const { return !listeners_.empty(); }
        void Invoke(float damage, Character* sender) const;

    private:
        std::vector<std::pair<unsigned long long, TakeDamage>> listeners_;
        unsigned long long next_ = 1;
    };

    Character();
    ~Character() override;

    // --- editor fields ---
    platform::Ref<platform::NavigationAgent> Agent;
    platform::Ref<platform::Animator> Animator;
    platform::Ref<CharacterNavigator> Navigator;
    platform::Ref<platform::Transform> BulletLaunchPoint;
    platform::Ref<IAttackable> CurrentTarget;
    bool IsHostage = false;
    float moveSpeed = 3.5f;
    float angularSpeed = 360.0f;
    float attackRange = 1.5f;
    float detectRange = 12.0f;
    float maxHealth = 100.0f;
    float damage = 10.0f;
    float attackCountdown = 1.0f;
    bool TEMP_ISENEMY = false;
    platform::Ref<BaseAttackStateController> attackState;
    platform::Ref<BaseIdleStateController> idleState;
    platform::Ref<platform::Transform> hitTarget;
    platform::Ref<platform::MeshRenderer> MeshRenderer;
    std::string DefaultMaterial;  // project path of the body's normal material

    void Fields(platform::Archive& ar) override;

    // --- run-time state ---
    std::unique_ptr<UnitMachine> stateMachine;
    TakeDamageEventList TakeDamageEvent;
    bool isInited = false;
    std::optional<platform::Vector3> defaultScale;
    // Game time the hand last put the unit down (it left Flying); none before it ever was.
    std::optional<float> PutDownAt() const { return putDownAt_; }

    // --- IAttackable ---
    float Health() const override { return health_; }
    void SetHealth(float v) { health_ = v; }
    float MaxHealth() const override { return maxHealth; }
    bool IsAlive() const override { return isAlive_; }
    void SetIsAlive(bool v) { isAlive_ = v; }
    bool CanBeTarget() const override;
    bool Hit(float damage, Character* sender) override;
    platform::Transform& transform() const override { return Component::transform(); }
    platform::Transform* HitTarget() const override { return hitTarget.Get(); }

    // --- read-only properties ---
    platform::Vector3 Position() const { return transform().position(); }
    UnitState CurrentState() const {
        return stateMachine ? stateMachine->currentState() : UnitState::Default;
    }
    float DetectRange() const { return detectRange; }
    float Damage() const { return damage; }
    float AttackCountdown() const { return attackCountdown; }
    bool IsEnemy() const { return TEMP_ISENEMY; }

    // --- operations ---
    void ApplyStats();
    // Hands the trigger to the behaviour machine; dropped before Init.
    void Fire(UnitTrigger trigger);
    bool IsTargetInRangeOfAttack() const;
    // Builds the behaviour machine and wakes the unit; runs once.
    void Init();
    // Sends the unit marching to `point` (NextStepMoving) and on to Idle on arrival. Returns at
    // the march's first wait.
    void ForcedMoveToPoint(platform::Vector3 point);

    platform::Routine CheckIsTargetAlive();
    platform::Routine DoChangeColor();

private:
    platform::Task March(platform::Vector3 point);
    void BuildMachine();

    // State actions.
    void ClearHostageFlag();
    void ClearTarget();
    void DropTarget();
    void AdoptFoundTarget(Tessark::StateMachine::ITransition<UnitState, UnitTrigger>& transition);
    void Lift();
    void PutDown();
    void Die();
    // The battle event of a hit from `sender`, by the kind of its attack.
    void RaiseHit(float amount, const Character* sender);

    float health_ = 100.0f;
    bool isAlive_ = true;
    // DoChangeColor, made when the unit wakes and started when it dies.
    std::optional<platform::Routine> deathFade_;
    std::optional<float> putDownAt_;
    // Controllers made by the unit itself for Moving and Hostage.
    std::unique_ptr<Tessark::StateMachine::IStateController> movingController_;
    std::unique_ptr<Tessark::StateMachine::IStateController> hostageController_;
};

// How a unit makes its Moving and Hostage controllers. The behaviour library installs the real
// ones; until then (and in tests) a unit binds none.
struct UnitControllerFactories {
    std::function<std::unique_ptr<Tessark::StateMachine::IStateController>(Character&)> makeMoving;
    std::function<std::unique_ptr<Tessark::StateMachine::IStateController>(Character&)> makeHostage;
    static UnitControllerFactories& Installed();
};
