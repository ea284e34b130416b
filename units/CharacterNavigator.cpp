/*
 * Steers a unit's navigation agent, and keeps its animation speed and attached objects in step
 * with the body. SetDestination and SetTarget both end the current follow routine first, so a
 * fixed point and a followed target don't compete for the agent. Following sends the target's
 * position again each frame. The animation and bone components work independently of the
 * navigator.
 */
#include "units/CharacterNavigator.h"

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/navigation/components/NavigationAgent.h"
#include "units/Character.h"
#include "units/UnitPresentation.h"

namespace {

// A point as the log shows it: "(1.50, 0.00, -4.00)".
std::string PointText(const platform::Vector3& p) {
    char text[96];
    // snprintf cuts the text at 95 characters and still terminates it, so huge coordinates can't
    // overrun the buffer.
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

}  // namespace

void CharacterNavigator::Fields(platform::Archive& ar) {
    ar("facade", facade);
}

platform::NavigationAgent* CharacterNavigator::agent() const {
    Character* unit = facade.Get();
    return unit != nullptr ? unit->Agent.Get() : nullptr;
}

void CharacterNavigator::StopFollowing() {
    if (followRoutine)
        StopRoutine(followRoutine);
}

void CharacterNavigator::SetDestination(const platform::Vector3& position) {
    // Must come first: a running follow routine would replace the new destination on its next
    // frame.
    StopFollowing();
    platform::Log::MessageWith([&] { return "SET DESITIONATION " + PointText(position); });
    if (platform::NavigationAgent* a = agent())
        a->SetDestination(position);
}

void CharacterNavigator::SetTarget(platform::Transform* target) {
    StopFollowing();
    if (target == nullptr)
        return;
    platform::Log::MessageWith([&] { return "SET TARGET " + target->gameObject().name; });
    followRoutine = StartRoutine(DoFollowTarget(platform::Ref<platform::Transform>(target)));
}

platform::Routine CharacterNavigator::DoFollowTarget(platform::Ref<platform::Transform> target) {
    // The Ref turns empty once the target is gone, which ends the routine; the agent keeps the
    // last destination it was sent.
    while (target) {
        if (platform::NavigationAgent* a = agent())
            a->SetDestination(target->position());
        co_await platform::NextFrame{};
    }
}

void CharacterAnimations::Fields(platform::Archive& ar) {
    ar("facade", facade);
}

void CharacterAnimations::Update() {
    Character* unit = facade.Get();
    if (unit == nullptr)
        return;
    platform::NavigationAgent* agent = unit->Agent.Get();
    // Without an agent 0 is written, so the animator doesn't hold on to an old speed.
    const float speed = agent != nullptr ? platform::math::Length(agent->Velocity()) : 0.0f;
    unit_presentation::SetAnimationFloat(*unit, "Speed", speed);
}

void BoneAttacher::Fields(platform::Archive& ar) {
    ar("Bone", Bone);
    ar("SyncRotation", SyncRotation);
}

void BoneAttacher::LateUpdate() {
    platform::Transform* bone = Bone.Get();
    if (bone == nullptr)
        return;
    // Scale is never copied, and rotation only with SyncRotation.
    transform().SetPosition(bone->position());
    if (SyncRotation)
        transform().SetRotation(bone->rotation());
}
