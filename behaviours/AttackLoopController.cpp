#include "behaviours/AttackLoopController.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/navigation/components/NavigationAgent.h"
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
    const platform::Vector3 offset = target->transform().position() - unit.Position();
    if (offset.x == 0 && offset.z == 0)
        return;  // on the target, or right above or below it: no heading to take
    // The heading of the look rotation along the offset, taken directly: the unit turns every
    // frame of an attack, and building the full look rotation only to keep its y angle costs
    // several times as much.
    const float yaw = std::atan2(offset.x, offset.z);
    platform::Transform& body = unit.transform();
    const platform::Quaternion current = body.rotation();
    if (current.x == 0 && current.z == 0) {
        // Standing upright, as units do: the new rotation is the heading alone.
        body.SetRotation(glm::angleAxis(yaw, platform::math::Up()));
    } else {
        const platform::Vector3 euler = body.eulerAngles();
        body.SetEulerAngles({euler.x, glm::degrees(yaw), euler.z});
    }
    // The agent writes its own facing into the transform after every navigation step; it must
    // hold the new heading too, or a unit standing at its target would snap back each frame.
    if (platform::NavigationAgent* agent = unit.Agent.Get())
        agent->SetFacing(body.rotation());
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
