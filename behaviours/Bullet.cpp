#include "behaviours/Bullet.h"

#include "platform/core/Time.h"
#include "units/BattleEvents.h"
#include "units/IAttackable.h"

void Bullet::Fields(platform::Archive& ar) {
    ar("moveSpeed", moveSpeed);
}

void Bullet::Launch(IAttackable* target, platform::InlineAction onHit) {
    // Raised first: a bullet launched at arm's length strikes inside this call.
    RaiseBattleEvent(world(), {BattleEventKind::BowShot, transform().position()});
    onHitCallback = std::move(onHit);
    platform::Transform* aim = nullptr;
    if (target != nullptr)
        aim = target->HitTarget() != nullptr ? target->HitTarget() : &target->transform();
    flight = StartRoutine(DoFlying(platform::Ref<platform::Transform>(aim)));
}

void Bullet::Arrive() {
    // Taken out first: the callback returns this bullet to its pool, and the next launch from
    // there replaces onHitCallback, possibly while this one still runs.
    platform::InlineAction callback = std::move(onHitCallback);
    onHitCallback = nullptr;
    if (callback)
        callback();
}

platform::Routine Bullet::DoFlying(platform::Ref<platform::Transform> target) {
    const platform::Ref<Bullet> self(this);
    while (true) {
        const platform::Transform* aim = target.Get();
        if (aim == nullptr) {
            // The aim point is gone with its unit: settle the shot (its target is gone too, so
            // nothing is hit) and let the bullet go back to its pool.
            Arrive();
            co_return;
        }
        const platform::Vector3 aimPoint = aim->position();
        const platform::Vector3 offset = aimPoint - transform().position();
        const float distance = platform::math::Length(offset);
        if (distance < kArrivalDistance) {
            Arrive();
            co_return;
        }
        const platform::Vector3 direction = offset / distance;
        transform().LookAt(aimPoint);
        const platform::Vector3 step = direction * (moveSpeed * platform::Time::deltaTime());
        transform().SetPosition(transform().position() + step);
        if (platform::math::Length(step) > distance) {
            Arrive();
            co_return;
        }
        co_await platform::NextFrame{};
        if (!self)
            co_return;
    }
}
