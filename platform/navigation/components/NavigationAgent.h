#pragma once
// A unit's agent on the navigation mesh. Its transform follows the agent after each frame's
// navigation step; game code moves it with SetDestination and Warp.
//
// Disabling the component (SetEnabled(false)) or hiding its object stops the agent where it is. A
// Warp while disabled moves the transform, and the agent starts there when enabled again; on
// enabling, the agent is placed on the navmesh point nearest to its transform.

#include <optional>

#include "platform/core/Component.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavPath.h"

namespace platform {

class NavigationSystem;
class NavWorld;

class NavigationAgent final : public Component {
    SKYHAND_COMPONENT(NavigationAgent)

public:
    // Editor values, pushed into the agent when it is made.
    float speed = 3.5f;
    float angularSpeed = 360.0f;
    float acceleration = 12.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.4f;
    float height = 2.0f;

    void Fields(Archive& ar) override;
    void OnCreate() override;
    void OnDestroy() override;

    void SetSpeed(float v);
    float Speed() const { return speed; }
    void SetAngularSpeed(float degreesPerSecond);
    float AngularSpeed() const { return angularSpeed; }
    void SetStoppingDistance(float v);
    float StoppingDistance() const { return stoppingDistance; }

    // Plans the path at once: RemainingDistance() is right straight after.
    bool SetDestination(const Vector3& point);
    void ResetPath();
    // Length along the current path to its end (the closest reachable point of a partial path).
    float RemainingDistance();
    Vector3 Velocity();
    bool Warp(const Vector3& point);
    // The facing the agent keeps: it writes it into the transform after every navigation step,
    // so a unit that turns itself (to face its target) tells the agent too.
    void SetFacing(const Quaternion& rotation);
    bool IsOnNavMesh();
    // True while the agent jumps down from a top (off the mesh between the link's two ends).
    bool Jumping();
    // A path from the agent's position to `target`; the status says how far it gets.
    NavPathStatus CalculatePath(const Vector3& target, NavPath& path);
    // Where this agent's paths start now (as CalculatePath finds it), for many paths from here:
    // CalculatePath(start, target, path) then gives what CalculatePath(target, path) gives. None
    // without a mesh near the agent.
    std::optional<NavPathStart> PathStart();
    NavPathStatus CalculatePath(const NavPathStart& start, const Vector3& target, NavPath& path);
    // See NavWorld::CompletePathEndReach; 0 without a navigation world.
    float CompletePathEndReach();

    // Brings the agent's enabled state in line with the component's (called before every use
    // and once per frame by the system).
    void SyncEnabled();
    NavAgentHandle Handle() const { return handle_; }

private:
    friend class NavigationSystem;
    NavWorld* Nav();
    void WriteTransform();

    NavigationSystem* system_ = nullptr;
    NavAgentHandle handle_;
    bool agentEnabled_ = true;
};

}  // namespace platform
