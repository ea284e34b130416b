/*
 * Keeps one agent in its world's NavWorld in step with a component and its transform. OnCreate
 * makes the agent from the edited fields and registers with the NavigationSystem; OnDestroy undoes
 * both. In between, nearly every call goes through Nav(), which first brings the agent's enabled
 * state up to date and yields null when there is no system. Position flows both ways:
 * WriteTransform copies the agent's pose out, while enabling and Warp push a position in.
 * `system_`, `handle_` and `agentEnabled_` carry the shared state, and the handle is meaningful
 * only while `system_` is set.
 */
#include "platform/navigation/components/NavigationAgent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/navigation/components/NavigationSystem.h"

namespace platform {

void NavigationAgent::Fields(Archive& ar) {
    ar("speed", speed);
    ar("angularSpeed", angularSpeed);
    ar("acceleration", acceleration);
    ar("stoppingDistance", stoppingDistance);
    ar("radius", radius);
    ar("height", height);
}

// The parameters are copied once here. A later direct write to a public field does not reach the
// agent; the setters store the value and forward it.
void NavigationAgent::OnCreate() {
    system_ = &NavigationSystem::Of(world());
    NavAgentParams params;
    params.speed = speed;
    params.angularSpeed = angularSpeed;
    params.acceleration = acceleration;
    params.stoppingDistance = stoppingDistance;
    params.radius = radius;
    params.height = height;
    handle_ = system_->navWorld().AddAgent(transform().position(), params);
    system_->navWorld().SetRotation(handle_, transform().rotation());
    // Must be set before SyncEnabled, which acts only on a difference: a component that starts out
    // inactive then gets its agent switched off at once.
    agentEnabled_ = true;
    system_->Register(*this);
    SyncEnabled();
}

// Does nothing if OnCreate never ran or the agent is already gone. Clearing `system_` last makes
// later calls fall back to their empty results instead of using a removed handle.
void NavigationAgent::OnDestroy() {
    if (system_ == nullptr)
        return;
    system_->Unregister(*this);
    system_->navWorld().RemoveAgent(handle_);
    system_ = nullptr;
}

// Syncing here means a component enabled or disabled earlier in the same frame is seen by the very
// next call, without waiting for the system's step. The result is non-null for a disabled agent
// too, so callers that care also check `agentEnabled_`.
NavWorld* NavigationAgent::Nav() {
    if (system_ == nullptr)
        return nullptr;
    SyncEnabled();
    return &system_->navWorld();
}

void NavigationAgent::SyncEnabled() {
    if (system_ == nullptr)
        return;
    const bool wanted = IsActiveAndEnabled();
    // Only a change gets past this line. Without it, every Nav() call on an enabled agent would
    // warp it to its transform.
    if (wanted == agentEnabled_)
        return;
    NavWorld& nav = system_->navWorld();
    if (wanted) {
        // Start where the transform stands now: it may have been carried or warped meanwhile.
        nav.Warp(handle_, transform().position());
        nav.SetRotation(handle_, transform().rotation());
    }
    nav.SetEnabled(handle_, wanted);
    agentEnabled_ = wanted;
}

// Needs a live `system_`, as it makes no check of its own. An agent off the mesh leaves the
// transform untouched.
void NavigationAgent::WriteTransform() {
    NavWorld& nav = system_->navWorld();
    if (!nav.IsOnNavMesh(handle_))
        return;
    // A jump down is drawn as a short hop over the straight line the crowd moves it along.
    transform().SetPosition(nav.Position(handle_) + Vector3(0, nav.HopHeight(handle_), 0));
    transform().SetRotation(nav.Rotation(handle_));
}

// The field is stored even without an agent, so a speed of 5 set before OnCreate is what OnCreate
// passes on. The other two setters work the same way.
void NavigationAgent::SetSpeed(float v) {
    speed = v;
    if (NavWorld* nav = Nav())
        nav->SetSpeed(handle_, v);
}

void NavigationAgent::SetAngularSpeed(float degreesPerSecond) {
    angularSpeed = degreesPerSecond;
    if (NavWorld* nav = Nav())
        nav->SetAngularSpeed(handle_, degreesPerSecond);
}

void NavigationAgent::SetStoppingDistance(float v) {
    stoppingDistance = v;
    if (NavWorld* nav = Nav())
        nav->SetStoppingDistance(handle_, v);
}

bool NavigationAgent::SetDestination(const Vector3& point) {
    NavWorld* nav = Nav();
    return nav != nullptr && nav->SetDestination(handle_, point);
}

void NavigationAgent::ResetPath() {
    if (NavWorld* nav = Nav())
        nav->ResetPath(handle_);
}

float NavigationAgent::RemainingDistance() {
    NavWorld* nav = Nav();
    return nav != nullptr ? nav->RemainingDistance(handle_) : 0.0f;
}

Vector3 NavigationAgent::Velocity() {
    NavWorld* nav = Nav();
    return nav != nullptr ? nav->Velocity(handle_) : Vector3(0);
}

// The transform moves to the raw point first and stays there even if the agent cannot be placed
// and the result is false. For a disabled agent that is also what counts later, since SyncEnabled
// starts from the transform on enabling.
bool NavigationAgent::Warp(const Vector3& point) {
    NavWorld* nav = Nav();
    if (nav == nullptr)
        return false;
    transform().SetPosition(point);
    const bool placed = nav->Warp(handle_, point);
    // An enabled agent may have been put on a mesh point beside the requested one, so the
    // transform takes the agent's position now rather than after the next step.
    if (placed && agentEnabled_ && nav->IsOnNavMesh(handle_))
        transform().SetPosition(nav->Position(handle_));
    return placed;
}

// Goes to the agent without a sync. A facing set while the agent is disabled is replaced by the
// transform's rotation when SyncEnabled turns it on.
void NavigationAgent::SetFacing(const Quaternion& rotation) {
    if (system_ != nullptr)
        system_->navWorld().SetRotation(handle_, rotation);
}

bool NavigationAgent::Jumping() {
    NavWorld* nav = Nav();
    return nav != nullptr && nav->Jumping(handle_);
}

bool NavigationAgent::IsOnNavMesh() {
    NavWorld* nav = Nav();
    return nav != nullptr && agentEnabled_ && nav->IsOnNavMesh(handle_);
}

// Without a navigation world the path is cleared, so the caller's old corners cannot be mistaken
// for a new result, and the status is the one Clear leaves.
NavPathStatus NavigationAgent::CalculatePath(const Vector3& target, NavPath& path) {
    NavWorld* nav = Nav();
    if (nav == nullptr) {
        path.Clear();
        return path.status;
    }
    // The agent's own position is preferred because the transform includes the hop height: during
    // a hop of 0.5 it stands 0.5 above the agent. A disabled or off-mesh agent has only its
    // transform to start from.
    const Vector3 from =
        agentEnabled_ && nav->IsOnNavMesh(handle_) ? nav->Position(handle_) : transform().position();
    return nav->CalculatePath(from, target, path);
}

// Picks the starting position by the same rule as CalculatePath(target, path); the two must stay
// alike for their paths to agree.
std::optional<NavPathStart> NavigationAgent::PathStart() {
    NavWorld* nav = Nav();
    if (nav == nullptr)
        return std::nullopt;
    const Vector3 from =
        agentEnabled_ && nav->IsOnNavMesh(handle_) ? nav->Position(handle_) : transform().position();
    return nav->PathStart(from);
}

// Plans from the given start and not from where the agent is now, so a start kept while the agent
// moves describes the old place.
NavPathStatus NavigationAgent::CalculatePath(const NavPathStart& start, const Vector3& target,
                                             NavPath& path) {
    NavWorld* nav = Nav();
    if (nav == nullptr) {
        path.Clear();
        return path.status;
    }
    return nav->CalculatePath(start, target, path);
}

float NavigationAgent::CompletePathEndReach() {
    NavWorld* nav = Nav();
    return nav != nullptr ? nav->CompletePathEndReach() : 0.0f;
}

}  // namespace platform
