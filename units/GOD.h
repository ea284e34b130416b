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
//
// A unit lands on the surface the player aims at (a plateau's top, the ground beside a wall): at
// the navigation mesh point of that same surface nearest the aim, within kDropRadius. Where there
// is none (a wall's thin top, the map's edge) a release keeps carrying, as over no ground, and
// the aim marker takes aimBlockedColor so the player sees why. CanDropHere() tells the same.
//
// While a window is up over the game (platform::ModalWindows: the result window, the pause menu,
// the error panel) the hand lifts and drops nothing: a unit in the hand is put down at the last
// landing point shown, or back where it was lifted from, and a press still held when the window
// goes is ignored until it is let go.

#include <optional>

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
    // How far across from the aimed point a unit may be put down, and how far up or down the
    // navigation mesh may lie from it to count as the same surface.
    static constexpr float kDropRadius = 0.6f;
    static constexpr float kSameSurfaceHeight = 0.35f;
    // The marker's colour property.
    static constexpr const char* kAimColorProperty = "_BaseColor";

    void Fields(platform::Archive& ar) override {
        ar("flyingHeight", flyingHeight);
        ar("distanceFromPointerToTargetInPercent", distanceFromPointerToTargetInPercent);
        ar("aim", aim);
        ar("putDownVfx", putDownVfx);
        ar("aimBlockedColor", aimBlockedColor);
    }
    void Update() override;

    // --- editor fields ---
    float flyingHeight = 1.5f;
    // How far above the pointer the carry point lies, as a fraction of the screen height.
    float distanceFromPointerToTargetInPercent = 0.1f;
    // The marker shown on the ground under a carried unit.
    platform::Ref<platform::Transform> aim;
    platform::Ref<platform::ParticleEffect> putDownVfx;
    // The marker's colour while a release would not put the unit down (on the marker's renderer).
    platform::Color aimBlockedColor{0.9f, 0.2f, 0.15f, 1};

    // --- run-time state ---
    // The unit being carried; none when the hand is empty.
    platform::Ref<Character> target;

    // --- what the player sees ---
    // True while a unit is carried and a release now would put it down: the carry point is over
    // ground with a landing point. False with an empty hand.
    bool CanDropHere() const { return target && landing_.has_value(); }
    // Where a release now would put the carried unit (the landing point, before the lift).
    std::optional<platform::Vector3> DropPoint() const { return target ? landing_ : std::nullopt; }
    // Where a unit aimed at `aimed` (a point on the "Ground" layer) would land: the navigation
    // mesh point of that surface nearest to it within kDropRadius, put down onto the "Ground"
    // surface under it (never inside a rock, even when the aim is on its side); none where the
    // surface has no room for a unit.
    std::optional<platform::Vector3> LandingPointFor(const platform::Vector3& aimed) const;

private:
    // What the pointer does to the hand this frame.
    void Act();
    // Where a release would put down what the hand carries (platform::CarryRelease), for a
    // backend that takes the pointer away while the game stands still.
    void PublishRelease();
    float LiftInPixels() const;
    void TryPick(const platform::physics::Ray& pointerRay);
    void Carry(const platform::physics::Ray& carryRay);
    void TryPutDown(const platform::physics::Ray& carryRay);
    // Puts the carried unit down with no release: at the last landing point shown, or back
    // where it was lifted from.
    void PutBack();
    void PutDownAt(const platform::Vector3& landed);
    void ShowAim(bool shown);
    void ColourAim(bool canDrop);
    // Keeps the carried unit's agent from writing its old place back while it is in the hand (a
    // unit whose machine put it in Flying has it off already; one never woken does not).
    void HoldAgent(Character& unit);

    std::optional<platform::Vector3> landing_;
    platform::Vector3 liftedFrom_{0};
    // A window over the game took the pointer; the hand leaves it alone until it is let go.
    bool pointerTaken_ = false;
    bool agentHeld_ = false;
    std::optional<platform::Color> aimColor_;  // the marker's own colour, kept while it is tinted
};

// The hand's landing rule on its own, for whatever puts units down where the hand would (the
// level editor): see GOD::LandingPointFor.
std::optional<platform::Vector3> HandLandingPoint(platform::World& world, const platform::Vector3& aimed);
