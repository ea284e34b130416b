#include "units/UnitPresentation.h"

#include <utility>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/components/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "units/Character.h"
#include "units/UnitSettings.h"

namespace unit_presentation {
namespace {

constexpr std::string_view kBaseColor = "_BaseColor";

}  // namespace

platform::Color BodyColor(Character& unit) {
    platform::MeshRenderer* body = unit.MeshRenderer.Get();
    return body != nullptr ? body->GetColor(kBaseColor) : platform::Color{};
}

void SetBodyColor(Character& unit, const platform::Color& color) {
    if (platform::MeshRenderer* body = unit.MeshRenderer.Get())
        body->SetColor(kBaseColor, color);
}

void SetBodyMaterial(Character& unit, std::string_view materialPath) {
    if (platform::MeshRenderer* body = unit.MeshRenderer.Get()) {
        body->SetMaterial(materialPath);
        body->material();  // the death fade's own copy, made now rather than in the fight
    }
}

void PrepareDeathFade(Character& unit) {
    if (platform::MeshRenderer* body = unit.MeshRenderer.Get())
        body->material();
}

void SetAnimationTrigger(Character& unit, std::string_view name) {
    if (platform::Animator* animator = unit.Animator.Get())
        animator->SetTrigger(name);
}

void SetAnimationFloat(Character& unit, std::string_view name, float value) {
    if (platform::Animator* animator = unit.Animator.Get())
        animator->SetFloat(name, value);
}

void HideColliders(Character& unit) {
    // A unit dies with its colliders listed in storage kept from the last death (taken out while
    // in use, so a death inside this one still finds them right).
    thread_local std::vector<platform::Collider*> spare;
    std::vector<platform::Collider*> colliders = std::move(spare);
    unit.gameObject().GetComponentsInChildren(colliders, true);
    for (platform::Collider* collider : colliders) {
        // Templates keep colliders on child objects; one on the unit's own object is only
        // switched off, as hiding the unit itself would end its death fade too.
        if (&collider->gameObject() == &unit.gameObject()) {
            collider->SetEnabled(false);
        } else {
            collider->gameObject().SetActive(false);
        }
    }
    spare = std::move(colliders);
}

void DisableOutline(Character& unit) {
    if (auto* outline = unit.gameObject().GetComponentInChildren<platform::Outline>(true))
        outline->SetEnabled(false);
}

platform::Color DeathColor() {
    return unit_settings::General().DeathColor;
}

float DeathColorTime() {
    return unit_settings::General().DeathColorTime;
}

}  // namespace unit_presentation
