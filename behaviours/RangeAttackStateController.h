#pragma once
// The shooting attack: each strike takes a bullet from the unit's own pool, puts it at the unit's
// launch point and launches it at the current target; the damage (the unit's Damage as it is on
// arrival) is dealt when the bullet arrives, and the bullet then goes back to the pool.
//
// bulletPrefab refers to a bullet object in the unit's template, kept hidden, from which the pool
// copies its bullets:
//     { "id": "bullet", "template": "Assets/Templates/Arrow.skene", "active": false }
//     ... "bulletPrefab": { "ref": "bullet/Bullet" } ...
// The pool is made at the first shot and keeps every bullet it made for the life of the scene; it
// grows by one only when every bullet it holds is in flight.

#include <memory>

#include "behaviours/AttackLoopController.h"
#include "behaviours/Bullet.h"
#include "platform/render/ParticleEffect.h"
#include "support/ObjectPool.h"

class RangeAttackStateController final : public AttackLoopController {
    SKYHAND_COMPONENT(RangeAttackStateController)

public:
    platform::Ref<Bullet> bulletPrefab;
    // Played at each shot; may be none.
    platform::Ref<platform::ParticleEffect> fireVfx;

    // Empty until the first shot; one per shooting unit.
    std::unique_ptr<Pooling::ObjectPool<Bullet>> pool;

    void Fields(platform::Archive& ar) override;
    AttackKind kind() const override { return AttackKind::Ranged; }
    bool AttackTarget() override;
};
