#pragma once
// The hand-to-hand attack: the damage is dealt in the frame of the strike.

#include "behaviours/AttackLoopController.h"

class MeleeAttackStateController final : public AttackLoopController {
    SKYHAND_COMPONENT(MeleeAttackStateController)

public:
    AttackKind kind() const override { return AttackKind::Melee; }
    bool AttackTarget() override;
};
