#include "behaviours/RangeAttackStateController.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "units/Character.h"
#include "units/UnitPresentation.h"

using platform::Ref;

void RangeAttackStateController::Fields(platform::Archive& ar) {
    ar("bulletPrefab", bulletPrefab);
    ar("fireVfx", fireVfx);
}

bool RangeAttackStateController::AttackTarget() {
    if (!IsAttackReady())
        return false;
    Character* unit = owner();
    if (!pool) {
        if (!bulletPrefab) {
            throw std::logic_error("unit '" + unit->gameObject().name +
                                   "' has no bullet template (RangeAttackStateController.bulletPrefab)");
        }
        pool = std::make_unique<Pooling::ObjectPool<Bullet>>(bulletPrefab.Get(), 0, nullptr);
    }
    Bullet* bullet = pool->Pop(true);
    const platform::Transform* launch = unit->BulletLaunchPoint.Get();
    bullet->transform().SetPosition(launch != nullptr ? launch->position() : unit->Position());

    // The shot keeps the target it was fired at, whatever the unit turns to meanwhile. Everything
    // is held by Ref: the bullet may arrive after its shooter died or the level was torn down.
    const Ref<IAttackable> shotTarget = unit->CurrentTarget;
    const Ref<Character> shooter(unit);
    const Ref<RangeAttackStateController> self(this);
    const Ref<Bullet> shot(bullet);
    bullet->Launch(shotTarget.Get(), [shotTarget, shooter, self, shot] {
        if (IAttackable* hit = shotTarget.Get(); hit != nullptr && shooter)
            hit->Hit(shooter->Damage(), shooter.Get());
        if (self && self->pool)
            self->pool->Push(shot);
    });

    unit_presentation::SetAnimationTrigger(*unit, "Attack");
    if (platform::ParticleEffect* flash = fireVfx.Get())
        flash->Play();
    lastTimeAttack = platform::Time::time();
    return true;
}
