#pragma once
// Anything that can be chosen as a target and hit. Units are its only kind; targets are held as
// platform::Ref<IAttackable> so a target that is gone reads as none.

namespace platform {
class Transform;
}
class Character;

class IAttackable {
public:
    virtual ~IAttackable() = default;

    virtual float Health() const = 0;
    virtual float MaxHealth() const = 0;
    // False once dead, and also while carried by the hand.
    virtual bool IsAlive() const = 0;
    virtual bool CanBeTarget() const = 0;
    // Applies damage from `sender`; true when the hit was accepted (the unit was alive).
    virtual bool Hit(float damage, Character* sender) = 0;
    virtual platform::Transform& transform() const = 0;
    // The point projectiles fly to.
    virtual platform::Transform* HitTarget() const = 0;
};
