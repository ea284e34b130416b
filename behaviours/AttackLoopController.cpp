#include "behaviours/AttackLoopController.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "units/Character.h"

void AttackLoopController::OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase>) {
    attackRoutine = owner()->StartRoutine(DoAttack());
}

std::shared_ptr<Tessark::StateMachine::ExitDataBase> AttackLoopController::OnExited() {
    if (attackRoutine)
        world().routines().Stop(attackRoutine);
    return nullptr;
}

bool AttackLoopController::IsAttackReady() const {
    const Character* unit = owner();
    return unit != nullptr && platform::Time::time() - lastTimeAttack > unit->AttackCountdown();
}

void AttackLoopController::FaceTarget(Character& unit) const {
    const IAttackable* target = unit.CurrentTarget.Get();
    if (target == nullptr)
        return;
    const platform::Vector3 direction =
        platform::math::Normalized(target->transform().position() - unit.Position());
    if (platform::math::Length(direction) == 0)
        return;  // standing on the target: no direction to face
    const platform::Vector3 look = platform::math::EulerAngles(platform::math::LookRotation(direction));
    const platform::Vector3 current = unit.transform().eulerAngles();
    unit.transform().SetEulerAngles({current.x, look.y, current.z});
}

platform::Routine AttackLoopController::DoAttack() {
    const platform::Ref<AttackLoopController> self(this);
    while (true) {
        Character* unit = owner();
        if (unit == nullptr)
            co_return;
        if (!unit->IsTargetInRangeOfAttack()) {
            // Leaving Attack stops this routine from inside its own step; it ends here anyway.
            unit->Fire(UnitTrigger::TargetWentAway);
            co_return;
        }
        FaceTarget(*unit);
        AttackTarget();
        co_await platform::NextFrame{};
        if (!self)
            co_return;
    }
}
