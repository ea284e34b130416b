#include "units/GOD.h"

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/navigation/components/NavigationAgent.h"
#include "platform/physics/Layers.h"
#include "platform/physics/components/PhysicsWorld.h"

using platform::Vector3;
namespace physics = platform::physics;

namespace {

bool CastNearest(const physics::Ray& ray, std::string_view layer, platform::RaycastHit& hit) {
    return platform::Physics::Raycast(ray, physics::kInfiniteDistance, physics::LayerMask::GetMask({layer}),
                                      hit);
}

}  // namespace

void GOD::Update() {
    const platform::Camera* camera = platform::Camera::main();
    if (camera == nullptr)
        return;
    const platform::Vector2 pointer = platform::Input::pointerPosition();
    const float lift = distanceFromPointerToTargetInPercent * static_cast<float>(platform::Screen::height());
    const physics::Ray carryRay = camera->ScreenPointToRay({pointer.x, pointer.y + lift});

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
    unit->Fire(UnitTrigger::GodStart);
    target = unit;
    ShowAim(true);
}

void GOD::Carry(const physics::Ray& carryRay) {
    platform::RaycastHit hit;
    if (!CastNearest(carryRay, "Ground", hit))
        return;  // nothing under the carry point: unit and marker stay where they are
    target->transform().SetPosition({hit.point.x, hit.point.y + flyingHeight, hit.point.z});
    if (platform::Transform* marker = aim.Get())
        marker->SetPosition(hit.point + platform::math::Up() * kAimLift);
}

void GOD::TryPutDown(const physics::Ray& carryRay) {
    platform::RaycastHit hit;
    if (!CastNearest(carryRay, "Ground", hit))
        return;  // released over no ground: the unit stays carried until a release over ground
    const Vector3 landing = hit.point + platform::math::Up() * kLandingLift;
    Character& unit = *target;
    if (platform::NavigationAgent* agent = unit.Agent.Get())
        agent->Warp(landing);
    unit.Fire(UnitTrigger::GodStop);
    target = nullptr;
    ShowAim(false);
    if (platform::ParticleEffect* effect = putDownVfx.Get()) {
        effect->transform().SetPosition(landing);
        effect->gameObject().SetActive(true);
        effect->Play();
    }
}

void GOD::ShowAim(bool shown) {
    if (platform::Transform* marker = aim.Get())
        marker->gameObject().SetActive(shown);
}
