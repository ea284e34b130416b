#pragma once
// The attack loop shared by the melee, ranged and exploding attacks. Once per frame while the unit
// is in Attack: if the target has left the attack range, send the unit back to Moving; otherwise
// turn the unit's heading towards the target and ask the concrete attack to strike. The cooldown
// between strikes lives here too, and carries over between stays in Attack.

#include <memory>

#include "platform/core/Routine.h"
#include "units/UnitControllers.h"

class AttackLoopController : public BaseAttackStateController {
public:
    // The loop last started; still set after it ended or was stopped.
    platform::RoutineHandle attackRoutine;
    // Frame-clock time of the last strike; 0 until the first, never reset.
    float lastTimeAttack = 0;

    // Starts the loop; its first step runs inside this call.
    void OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase> data) final;
    std::shared_ptr<Tessark::StateMachine::ExitDataBase> OnExited() final;

    // The strike, called once per frame while the target is in range; true when one was made.
    // This base strikes nothing.
    virtual bool AttackTarget() { return true; }

    // True once strictly more than the unit's AttackCountdown has passed since the last strike.
    // As lastTimeAttack starts at 0, a unit's first strike waits until the clock exceeds it.
    bool IsAttackReady() const;

    platform::Routine DoAttack();

    // Turns the unit's heading towards its target; pitch and roll stay as they are, so a target
    // above or below does not tilt it.
    void FaceTarget(Character& unit) const;
};
