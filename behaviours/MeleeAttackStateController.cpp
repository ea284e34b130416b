/*
 * Hits the current target in the same call as the strike; with no target left, the animation still
 * plays and lastTimeAttack is still stamped.
 */
#include "behaviours/MeleeAttackStateController.h"

#include "platform/core/Time.h"
#include "units/Character.h"
#include "units/UnitPresentation.h"

bool MeleeAttackStateController::AttackTarget() {
    if (!IsAttackReady())
        return false;
    Character* unit = owner();
    if (IAttackable* target = unit->CurrentTarget.Get())
        target->Hit(unit->Damage(), unit);
    unit_presentation::SetAnimationTrigger(*unit, "Attack");
    lastTimeAttack = platform::Time::time();
    return true;
}
