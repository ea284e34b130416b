#pragma once
// The player's hand: pressing on a hero lifts it, dragging carries it through the air above the
// finger, and releasing over the ground puts it down there. Reads the pointer once per frame and
// changes units only through their GodStart and GodStop triggers, by placing the carried unit
// and by warping its agent to the landing point.
//
// Picking casts the pointer ray (what is under the finger) against the "Raycast" layer; carrying
// and dropping cast the carry ray, a point higher up the screen, against "Ground", so the unit
// hangs where the finger does not hide it. Pickable colliders sit on objects directly below the
// unit's own object.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/physics/Ray.h"
#include "platform/render/ParticleEffect.h"
#include "units/Character.h"

class GOD final : public platform::Component {
    SKYHAND_COMPONENT(GOD)

public:
    // The aim marker sits this high above the ground under the carry point.
    static constexpr float kAimLift = 0.02f;
    // A unit is put down (and the put-down effect played) this high above the ground hit.
    static constexpr float kLandingLift = 0.1f;

    void Fields(platform::Archive& ar) override {
        ar("flyingHeight", flyingHeight);
        ar("distanceFromPointerToTargetInPercent", distanceFromPointerToTargetInPercent);
        ar("aim", aim);
        ar("putDownVfx", putDownVfx);
    }
    void Update() override;

    // --- editor fields ---
    float flyingHeight = 1.5f;
    // How far above the pointer the carry point lies, as a fraction of the screen height.
    float distanceFromPointerToTargetInPercent = 0.1f;
    // The marker shown on the ground under a carried unit.
    platform::Ref<platform::Transform> aim;
    platform::Ref<platform::ParticleEffect> putDownVfx;

    // --- run-time state ---
    // The unit being carried; none when the hand is empty.
    platform::Ref<Character> target;

private:
    void TryPick(const platform::physics::Ray& pointerRay);
    void Carry(const platform::physics::Ray& carryRay);
    void TryPutDown(const platform::physics::Ray& carryRay);
    void ShowAim(bool shown);
};
