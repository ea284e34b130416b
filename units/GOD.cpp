#include "units/GOD.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/input/CarryRelease.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/navigation/components/NavigationAgent.h"
#include "platform/navigation/components/NavigationSystem.h"
#include "platform/physics/Layers.h"
#include "platform/physics/components/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/ModalWindows.h"
#include "units/BattleEvents.h"

using platform::Vector3;
namespace physics = platform::physics;

namespace {

bool CastNearest(const physics::Ray& ray, std::string_view layer, platform::RaycastHit& hit) {
    return platform::Physics::Raycast(ray, physics::kInfiniteDistance, physics::LayerMask::GetMask({layer}),
                                      hit);
}

}  // namespace

void GOD::Update() {
    Act();
    PublishRelease();
}

void GOD::PublishRelease() {
    std::optional<platform::Vector2>& at = world().Service<platform::CarryRelease>().at;
    at.reset();
    const platform::Camera* camera = platform::Camera::main();
    if (!target || camera == nullptr)
        return;
    if (CanDropHere()) {
        at = platform::Input::pointerPosition();
        return;
    }
    // Over where it was lifted from, less the carry point's lift: a release there aims at it.
    const Vector3 screen = camera->WorldToScreenPoint(liftedFrom_);
    if (screen.z > 0)
        at = platform::Vector2(screen.x, screen.y - LiftInPixels());
}

float GOD::LiftInPixels() const {
    return distanceFromPointerToTargetInPercent * static_cast<float>(platform::Screen::height());
}

void GOD::Act() {
    if (world().Service<platform::ModalWindows>().AnyUp()) {
        // A window over the game has the pointer: nothing is lifted or dropped under it, and a
        // unit in the hand goes back down at once rather than hang there until it closes.
        if (target)
            PutBack();
        pointerTaken_ = true;
        return;
    }
    if (pointerTaken_) {
        // A press made on the window stays the window's until it is let go.
        if (platform::Input::GetPointerHeld())
            return;
        pointerTaken_ = false;
        if (platform::Input::GetPointerUp())
            return;
    }
    const platform::Camera* camera = platform::Camera::main();
    if (camera == nullptr)
        return;
    const platform::Vector2 pointer = platform::Input::pointerPosition();
    const physics::Ray carryRay = camera->ScreenPointToRay({pointer.x, pointer.y + LiftInPixels()});

    if (platform::Input::GetPointerHeld()) {
        if (!target)
            TryPick(camera->ScreenPointToRay(pointer));
        // A unit picked in this frame is carried in this frame too.
        if (target)
            Carry(carryRay);
    }
    if (platform::Input::GetPointerUp() && target)
        TryPutDown(carryRay);
}

void GOD::TryPick(const physics::Ray& pointerRay) {
    platform::RaycastHit hit;
    if (!CastNearest(pointerRay, "Raycast", hit))
        return;
    const platform::GameObject* picked = hit.gameObject();
    const platform::GameObject* owner = picked != nullptr ? picked->parent() : nullptr;
    Character* unit = owner != nullptr ? owner->GetComponent<Character>() : nullptr;
    // A unit that was never woken has no machine and counts as neither enemy nor hostage.
    if (unit == nullptr || unit->IsEnemy() || unit->CurrentState() == UnitState::Hostage)
        return;
    liftedFrom_ = unit->Position();
    unit->Fire(UnitTrigger::GodStart);
    target = unit;
    RaiseBattleEvent(world(), {BattleEventKind::Lift, unit->Position(), unit});
    agentHeld_ = false;
    landing_.reset();
    ShowAim(true);
}

void GOD::HoldAgent(Character& unit) {
    platform::NavigationAgent* agent = unit.Agent.Get();
    if (agent == nullptr || !agent->enabled())
        return;
    agent->SetEnabled(false);
    agentHeld_ = true;
}

std::optional<Vector3> GOD::LandingPointFor(const Vector3& aimed) const {
    return HandLandingPoint(world(), aimed);
}

std::optional<Vector3> HandLandingPoint(platform::World& world, const Vector3& aimed) {
    const platform::NavWorld& nav = platform::NavigationSystem::Of(world).navWorld();
    const std::optional<Vector3> onMesh =
        nav.NearestPointWithin(aimed, GOD::kDropRadius, GOD::kSameSurfaceHeight);
    if (!onMesh)
        return std::nullopt;
    // The mesh floats a voxel or so above the surface: the unit lands on the surface right under
    // the mesh point. Not at the aimed height: an aim on a rock's side just below its top would
    // put the point inside the rock when the top is where the unit lands.
    platform::RaycastHit below;
    const Vector3 above = *onMesh + platform::math::Up() * GOD::kSameSurfaceHeight;
    if (platform::Physics::Raycast(above, -platform::math::Up(), 2 * GOD::kSameSurfaceHeight,
                                   physics::LayerMask::GetMask({"Ground"}), below))
        return Vector3(onMesh->x, below.point.y, onMesh->z);
    return onMesh;
}

void GOD::Carry(const physics::Ray& carryRay) {
    HoldAgent(*target);
    platform::RaycastHit hit;
    if (!CastNearest(carryRay, "Ground", hit)) {
        // Nothing under the carry point: unit and marker stay where they are; no drop here.
        landing_.reset();
        ColourAim(false);
        return;
    }
    target->transform().SetPosition({hit.point.x, hit.point.y + flyingHeight, hit.point.z});
    if (platform::Transform* marker = aim.Get())
        marker->SetPosition(hit.point + platform::math::Up() * kAimLift);
    landing_ = LandingPointFor(hit.point);
    ColourAim(landing_.has_value());
}

void GOD::TryPutDown(const physics::Ray& carryRay) {
    platform::RaycastHit hit;
    if (!CastNearest(carryRay, "Ground", hit))
        return;  // released over no ground: the unit stays carried until a release over ground
    const std::optional<Vector3> landed = LandingPointFor(hit.point);
    if (!landed)
        return;  // no room on the surface aimed at: it stays carried, the marker says so
    PutDownAt(*landed);
}

void GOD::PutBack() {
    // The last point a release would have put it on, else where it was lifted from (it stood
    // there, so the mesh is there; the point itself when even that finds none).
    PutDownAt(landing_ ? *landing_ : LandingPointFor(liftedFrom_).value_or(liftedFrom_));
}

void GOD::PutDownAt(const Vector3& landed) {
    const Vector3 landing = landed + platform::math::Up() * kLandingLift;
    Character& unit = *target;
    if (platform::NavigationAgent* agent = unit.Agent.Get()) {
        agent->Warp(landing);
        if (agentHeld_)
            agent->SetEnabled(true);
    }
    agentHeld_ = false;
    unit.Fire(UnitTrigger::GodStop);
    target = nullptr;
    RaiseBattleEvent(world(), {BattleEventKind::Drop, landing, &unit});
    landing_.reset();
    ShowAim(false);
    if (platform::ParticleEffect* effect = putDownVfx.Get()) {
        effect->transform().SetPosition(landing);
        effect->gameObject().SetActive(true);
        effect->Play();
    }
}

void GOD::ShowAim(bool shown) {
    if (platform::Transform* marker = aim.Get()) {
        marker->gameObject().SetActive(shown);
        if (!shown)
            ColourAim(true);
    }
}

void GOD::ColourAim(bool canDrop) {
    platform::Transform* marker = aim.Get();
    platform::MeshRenderer* renderer =
        marker != nullptr ? marker->gameObject().GetComponent<platform::MeshRenderer>() : nullptr;
    if (renderer == nullptr)
        return;
    if (!aimColor_)
        aimColor_ = renderer->GetColor(kAimColorProperty);
    renderer->SetColor(kAimColorProperty, canDrop ? *aimColor_ : aimBlockedColor);
}
