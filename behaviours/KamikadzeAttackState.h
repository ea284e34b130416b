#pragma once
// The exploding attack: in the first frame its target is within attack range, the unit blows up.
// Every living unit in play within explosionRange of it (enemies, its own side and itself alike)
// takes a hit of infinite damage, and a copy of the explosion effect is left where it stood.
// There is no cooldown.
//
// vfxPrefab refers to an effect object in the unit's template, kept hidden; each explosion makes
// a shown copy of it at the unit's position, with the template's own rotation:
//     { "id": "boom", "template": "Assets/Templates/Explosion.skene", "active": false }
//     ... "vfxPrefab": { "ref": "boom" } ...

#include "behaviours/AttackLoopController.h"
#include "platform/core/GameObject.h"

class KamikadzeAttackState final : public AttackLoopController {
    SKYHAND_COMPONENT(KamikadzeAttackState)

public:
    // World units, measured in 3D from the unit's position; a unit exactly this far is hit.
    float explosionRange = 3.0f;
    platform::Ref<platform::GameObject> vfxPrefab;

    void Fields(platform::Archive& ar) override;
    // The explosion; always true.
    AttackKind kind() const override { return AttackKind::Exploding; }
    bool AttackTarget() override;

private:
    bool exploded_ = false;  // the blast is told once, even if its bomber outlives it
};
