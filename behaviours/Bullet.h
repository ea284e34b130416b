#pragma once
// A projectile. Launch sends it after a target's hit point: each frame it turns to the point and
// moves towards it at moveSpeed, and it arrives when it is within 0.1 of the point or when the
// frame's step would carry it past (it then keeps the position past the point, and arrives in
// that same frame). The flight follows the point as it moves; there is no time limit and no
// collision test. The flight runs on the bullet itself, so it goes on after its shooter died.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/InlineAction.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

class IAttackable;

class Bullet final : public platform::Component {
    SKYHAND_COMPONENT(Bullet)

public:
    // Nearer than this to the aim point, the bullet has arrived.
    static constexpr float kArrivalDistance = 0.1f;

    // Scene units per second.
    float moveSpeed = 20.0f;

    // Run once when the bullet arrives; replaced at every launch.
    platform::InlineAction onHitCallback;

    void Fields(platform::Archive& ar) override;

    // Stores the callback and starts the flight at the target's HitTarget (its own transform when
    // it has none). The first step runs inside this call, so a bullet launched closer than 0.1,
    // or closer than one step, arrives before Launch returns.
    void Launch(IAttackable* target, platform::InlineAction onHit);

    // The flight last started; still set after it ended.
    platform::RoutineHandle flight;

private:
    platform::Routine DoFlying(platform::Ref<platform::Transform> target);
    void Arrive();
};
