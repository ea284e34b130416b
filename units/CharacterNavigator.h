#pragma once
// Walks its unit to a fixed point, or keeps it walking after a moving target, through the unit's
// navigation agent.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

class Character;
namespace platform {
class NavigationAgent;
}

class CharacterNavigator final : public platform::Component {
    SKYHAND_COMPONENT(CharacterNavigator)

public:
    platform::Ref<Character> facade;
    // The follow routine last started; still set after it was stopped.
    platform::RoutineHandle followRoutine;

    void Fields(platform::Archive& ar) override;

    platform::NavigationAgent* agent() const;

    // Stops following and gives the agent the point as its destination.
    void SetDestination(const platform::Vector3& position);
    // Follows the object (re-planning every frame); none stops following and leaves the agent's
    // current destination in place.
    void SetTarget(platform::Transform* target);

    platform::Routine DoFollowTarget(platform::Ref<platform::Transform> target);

private:
    void StopFollowing();
};

// Feeds the unit's walking speed into its animation controller's "Speed" every frame.
class CharacterAnimations final : public platform::Component {
    SKYHAND_COMPONENT(CharacterAnimations)

public:
    platform::Ref<Character> facade;
    void Fields(platform::Archive& ar) override;
    void Update() override;
};

// Pins its object to a bone of the body after each frame's updates.
class BoneAttacher final : public platform::Component {
    SKYHAND_COMPONENT(BoneAttacher)

public:
    platform::Ref<platform::Transform> Bone;
    bool SyncRotation = true;
    void Fields(platform::Archive& ar) override;
    void LateUpdate() override;
};
