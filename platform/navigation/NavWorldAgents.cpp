// NavWorld: agents on DetourCrowd and the per-frame step.
//
// The crowd plans paths through a queue worked off over later updates, and a new move request
// cancels the one in flight; a unit chasing a moving target asks every frame and would never get
// a path. So destinations are planned here at once, straight into the agent's corridor, and the
// crowd is left only to steer along it.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "DetourCommon.h"
#include "platform/navigation/NavWorld.h"
#include "platform/navigation/detail/NavWorldImpl.h"

namespace platform {

using nav_detail::Floats;
using nav_detail::ToVector3;
using Motion = NavAgentSlot::Motion;

namespace {

// Within this of the stopping distance counts as there: the crowd's own braking creeps up on the
// very end of a path and would take long over the last centimetres.
constexpr float kArrivalSlack = 0.05f;
// A standing agent pushed this much farther than its stopping distance walks back.
constexpr float kResumeSlack = 0.1f;
// Slowest speed braking goes down to, so the last stretch before stopping does not take forever.
constexpr float kCreepSpeed = 0.25f;
// Slower than this an agent keeps its facing.
constexpr float kTurnSpeed = 0.05f;
// At most this many steps per Update; a longer frame takes longer steps.
constexpr int kMaxStepsPerUpdate = 20;
// Agents nearer than this across stand on one point; the later one is moved kNudge aside.
constexpr float kCoincident = 0.01f;
constexpr float kNudge = 0.05f;
// Successive agents are nudged in directions this far apart (the golden angle), so a heap of
// them dropped on one point spreads out rather than moving off together.
constexpr float kNudgeTurn = 2.39996323f;

bool Usable(float value) {
    return std::isfinite(value) && value >= 0;
}

dtCrowdAgentParams CrowdParams(const NavAgentParams& p, float speed) {
    dtCrowdAgentParams params{};
    params.radius = std::max(p.radius, 0.01f);  // the crowd divides by the radius when braking
    params.height = std::max(p.height, 0.01f);
    params.maxAcceleration = p.acceleration;
    params.maxSpeed = speed;
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    return params;
}

}  // namespace

// --- Slots ---------------------------------------------------------------------------------

NavAgentSlot* NavWorld::Impl::Find(NavAgentHandle handle) {
    if (!handle || handle.slot >= slots.size())
        return nullptr;
    NavAgentSlot& slot = slots[handle.slot];
    return slot.used && slot.generation == handle.generation ? &slot : nullptr;
}

const NavAgentSlot* NavWorld::Impl::Find(NavAgentHandle handle) const {
    return const_cast<Impl*>(this)->Find(handle);
}

Vector3 NavWorld::Impl::PositionOf(const NavAgentSlot& slot) const {
    const dtCrowdAgent* agent = CrowdAgent(slot);
    return agent ? ToVector3(agent->npos) : slot.position;
}

// --- Crowd lifecycle -----------------------------------------------------------------------

void NavWorld::Impl::RebuildCrowd(int capacity) {
    std::vector<Vector3> velocities(slots.size(), Vector3(0));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (const dtCrowdAgent* agent = slots[i].used ? CrowdAgent(slots[i]) : nullptr)
            velocities[i] = ToVector3(agent->vel);
        if (slots[i].used)
            Detach(slots[i]);
    }
    crowd.reset();
    staleJumps.clear();
    crowdCapacity = capacity;
    if (!Usable())
        return;

    crowdRadius = mesh->Config().agentRadius;
    for (const NavAgentSlot& slot : slots) {
        if (slot.used)
            crowdRadius = std::max(crowdRadius, slot.params.radius);
    }
    crowd.reset(dtAllocCrowd());
    if (!crowd || !crowd->init(crowdCapacity, std::max(crowdRadius, 0.01f), mesh->Detour())) {
        crowd.reset();
        return;
    }
    // Medium-quality velocity sampling: good enough to pass each other, cheap enough for a few
    // hundred agents.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(0, &avoidance);

    for (std::size_t i = 0; i < slots.size(); ++i) {
        NavAgentSlot& slot = slots[i];
        if (!slot.used || !slot.enabled)
            continue;
        if (!Attach(slot))
            continue;
        if (dtCrowdAgent* agent = CrowdAgent(slot))
            std::copy_n(Floats(velocities[i]), 3, agent->vel);
    }
}

bool NavWorld::Impl::Attach(NavAgentSlot& slot) {
    if (slot.crowdIndex >= 0)
        return true;
    if (!crowd)
        return false;
    Vector3 onMesh(0);
    if (!nav_detail::NearestPolygon(*query, filter, slot.position, config.placementHalfExtents, &onMesh))
        return false;
    if (slot.params.radius > crowdRadius) {
        slot.position = onMesh;
        RebuildCrowd(crowdCapacity);  // seats this agent too, it is enabled
        return slot.crowdIndex >= 0;
    }
    slot.speedCap = slot.params.speed;
    const dtCrowdAgentParams params = CrowdParams(slot.params, slot.speedCap);
    const int index = crowd->addAgent(Floats(onMesh), &params);
    if (index < 0) {
        slot.position = onMesh;
        RebuildCrowd(crowdCapacity * 2);
        return slot.crowdIndex >= 0;
    }
    if (std::find(staleJumps.begin(), staleJumps.end(), index) != staleJumps.end()) {
        // The place still holds the jump of an agent that left it in mid-air: a new crowd has none.
        crowd->removeAgent(index);
        slot.position = onMesh;
        RebuildCrowd(crowdCapacity);
        return slot.crowdIndex >= 0;
    }
    slot.crowdIndex = index;
    slot.position = onMesh;
    slot.lastPosition = onMesh;
    slot.remainingKnown = false;
    if (slot.hasDestination) {
        Plan(slot);
    } else {
        slot.motion = Motion::Idle;
    }
    return true;
}

void NavWorld::Impl::Detach(NavAgentSlot& slot) {
    slot.jumping = false;
    if (slot.crowdIndex < 0)
        return;
    const dtCrowdAgent* agent = crowd->getAgent(slot.crowdIndex);
    slot.position = ToVector3(agent->npos);
    // The crowd keeps a jump's animation with the agent's place, not the agent, and plays it on
    // for whoever joins there next (it offers no way to stop it): that place is not used again.
    if (agent->state == DT_CROWDAGENT_STATE_OFFMESH)
        staleJumps.push_back(slot.crowdIndex);
    crowd->removeAgent(slot.crowdIndex);
    slot.crowdIndex = -1;
    slot.remainingKnown = false;
}

// --- Paths ---------------------------------------------------------------------------------

namespace {

bool SameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
}

}  // namespace

bool NavWorld::Impl::PlanAsKept(const NavAgentSlot& slot, dtPolyRef startRef, const Vector3& start) const {
    const KeptPlan& kept = slot.keptPlan;
    return kept.valid && kept.meshGeneration == meshGeneration && kept.startRef == startRef &&
           SameBits(kept.start, start) && SameBits(kept.destination, slot.destination);
}

nav_detail::PolygonPlan NavWorld::Impl::PlanInto(NavAgentSlot& slot, dtPolyRef startRef,
                                                 const Vector3& start) {
    KeptPlan& kept = slot.keptPlan;
    if (PlanAsKept(slot, startRef, start)) {
        std::copy_n(kept.polys.begin(), kept.plan.count, polys.begin());
        return kept.plan;
    }
    nav_detail::PolygonPlan plan;
    if (startRef)
        plan = nav_detail::PlanPolygons(*query, filter, nearest, startRef, start, slot.destination, endSearch,
                                        polys.data(), kMaxAgentPathPolygons);
    kept.valid = startRef != 0 && plan.count <= kKeptPlanPolygons;
    kept.meshGeneration = meshGeneration;
    kept.startRef = startRef;
    kept.start = start;
    kept.destination = slot.destination;
    kept.plan = plan;
    std::copy_n(polys.begin(), std::min(plan.count, kKeptPlanPolygons), kept.polys.begin());
    kept.remainingMeasured = false;
    return plan;
}

void NavWorld::Impl::Plan(NavAgentSlot& slot) {
    slot.remainingKnown = false;
    dtCrowdAgent* agent = CrowdAgent(slot);
    if (!agent)
        return;
    const dtPolyRef startRef = agent->corridor.getFirstPoly();
    const Vector3 start = ToVector3(agent->npos);
    const nav_detail::PolygonPlan plan = PlanInto(slot, startRef, start);
    if (plan.count == 0) {
        slot.pathStatus = NavPathStatus::Invalid;
        Stand(slot, Motion::Idle);
        return;
    }
    slot.pathStatus = plan.partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    slot.pathEnd = plan.end;

    agent->corridor.setCorridor(Floats(plan.end), polys.data(), plan.count);
    // Mark the request as done so the crowd steers along the corridor and asks the queue for
    // nothing. The target is the corridor's own end, so the crowd never re-plans towards an
    // unreachable point; only a path cut short by the buffer keeps the real end, and the crowd
    // extends that one as it nears the cut.
    agent->targetState = DT_CROWDAGENT_TARGET_VALID;
    agent->targetRef = plan.truncated ? plan.endRef : polys[plan.count - 1];
    std::copy_n(Floats(plan.end), 3, agent->targetPos);
    agent->targetPathqRef = DT_PATHQ_INVALID;
    agent->targetReplan = false;
    agent->targetReplanTime = 0;
    slot.motion = Motion::Moving;

    if (math::Distance(start, plan.end) <= slot.params.stoppingDistance + kArrivalSlack) {
        // A kept plan gives the corridor it gave before, and so the same length along it.
        KeptPlan& kept = slot.keptPlan;
        if (kept.remainingMeasured) {
            slot.remaining = kept.remaining;
            slot.remainingKnown = true;
        }
        kept.remaining = Remaining(slot);
        kept.remainingMeasured = true;
        if (kept.remaining <= slot.params.stoppingDistance + kArrivalSlack)
            Stand(slot, Motion::Arrived);
    }
}

void NavWorld::Impl::Stand(NavAgentSlot& slot, Motion motion) {
    slot.motion = motion;
    slot.remainingKnown = false;  // measured for the motion it had
    if (slot.crowdIndex >= 0) {
        // Asking for zero velocity keeps the agent in the crowd's avoidance (others steer round
        // it, it gets pushed) while it brakes to a stand.
        const float zero[3] = {0, 0, 0};
        crowd->requestMoveVelocity(slot.crowdIndex, zero);
    }
}

float NavWorld::Impl::Remaining(const NavAgentSlot& slot) const {
    if (!slot.hasDestination)
        return 0;
    if (slot.remainingKnown)
        return slot.remaining;
    float remaining = 0;
    if (const dtCrowdAgent* agent = CrowdAgent(slot)) {
        const Vector3 position = ToVector3(agent->npos);
        if (slot.motion == Motion::Moving) {
            remaining = nav_detail::StraightPathLength(
                *query, position, ToVector3(agent->corridor.getTarget()), agent->corridor.getPath(),
                agent->corridor.getPathCount(), corners.data(), kMaxPathCorners);
        } else if (slot.motion == Motion::Arrived) {
            remaining = math::Distance(position, slot.pathEnd);
            // It stood within the slack of its stopping distance: that is arrival, and callers
            // that wait for remaining <= stopping distance (a march to a point) must see it.
            if (remaining <= slot.params.stoppingDistance + kArrivalSlack)
                remaining = std::min(remaining, slot.params.stoppingDistance);
        }
    } else if (Usable()) {
        // Not in the crowd (disabled, or waiting off the mesh): the path it would walk from
        // where it stands.
        Vector3 start(0);
        const dtPolyRef startRef =
            nav_detail::NearestPolygon(*query, filter, slot.position, config.placementHalfExtents, &start);
        if (startRef) {
            const nav_detail::PolygonPlan plan =
                nav_detail::PlanPolygons(*query, filter, nearest, startRef, start, slot.destination,
                                         endSearch, polys.data(), kMaxAgentPathPolygons);
            if (plan.count > 0)
                remaining = nav_detail::StraightPathLength(*query, start, plan.end, polys.data(), plan.count,
                                                           corners.data(), kMaxPathCorners);
        }
    }
    slot.remaining = std::isfinite(remaining) ? remaining : 0;
    slot.remainingKnown = true;
    return slot.remaining;
}

void NavWorld::Impl::ApplyParams(NavAgentSlot& slot) {
    if (dtCrowdAgent* agent = CrowdAgent(slot)) {
        slot.speedCap = slot.params.speed;
        agent->params = CrowdParams(slot.params, slot.speedCap);
    }
}

// --- Steps ---------------------------------------------------------------------------------

void NavWorld::Impl::Step(float dt) {
    for (NavAgentSlot& slot : slots) {
        dtCrowdAgent* agent = slot.used ? CrowdAgent(slot) : nullptr;
        if (!agent)
            continue;
        const Vector3 position = ToVector3(agent->npos);
        slot.lastPosition = position;
        const float stop = slot.params.stoppingDistance;

        float cap = slot.params.speed;
        if (slot.motion == Motion::Arrived && slot.hasDestination &&
            math::Distance(position, slot.pathEnd) > stop + kArrivalSlack + kResumeSlack) {
            Plan(slot);  // pushed away from where it stood
        }
        if (slot.motion == Motion::Moving && slot.params.acceleration > 0) {
            // Brake so as to come to a stand at the stopping distance rather than past it. The
            // straight line is a lower bound of the path, so the path is only measured near the end.
            const float speed = slot.params.speed;
            const float brakeZone = stop + speed * speed / (2 * slot.params.acceleration) + speed * dt;
            if (math::Distance(position, slot.pathEnd) <= brakeZone) {
                const float left = std::max(0.0f, Remaining(slot) - stop);
                cap = std::clamp(std::sqrt(2 * slot.params.acceleration * left), std::min(kCreepSpeed, speed),
                                 speed);
            }
        }
        if (cap != slot.speedCap) {
            slot.speedCap = cap;
            agent->params.maxSpeed = cap;
        }
    }

    SeparateCoincident();
    crowd->update(dt, nullptr);

    for (NavAgentSlot& slot : slots) {
        dtCrowdAgent* agent = slot.used ? CrowdAgent(slot) : nullptr;
        if (!agent)
            continue;
        slot.remainingKnown = false;
        if (!nav_detail::IsFinite3(agent->npos) || !nav_detail::IsFinite3(agent->vel)) {
            // The crowd's steering divides by lengths that can come out zero; never let a bad
            // step escape. Put the agent back where it stood and plan again from there.
            const Vector3 back = slot.lastPosition;
            Detach(slot);
            slot.position = back;
            if (!Attach(slot))
                continue;
            agent = CrowdAgent(slot);
        }
        TrackJump(slot, *agent);
        if (slot.motion == Motion::Moving) {
            const float stop = slot.params.stoppingDistance + kArrivalSlack;
            if (math::Distance(ToVector3(agent->npos), slot.pathEnd) <= stop && Remaining(slot) <= stop)
                Stand(slot, Motion::Arrived);
        }
        const Vector3 velocity(agent->vel[0], 0, agent->vel[2]);
        if (math::Length(velocity) > kTurnSpeed && dt > 0) {
            const Quaternion facing = math::LookRotation(velocity);
            slot.rotation = math::RotateTowards(slot.rotation, facing, slot.params.angularSpeed * dt);
        }
    }
}

void NavWorld::Impl::TrackJump(NavAgentSlot& slot, const dtCrowdAgent& agent) {
    if (agent.state != DT_CROWDAGENT_STATE_OFFMESH) {
        slot.jumping = false;
        return;
    }
    if (slot.jumping)
        return;
    // Just over the edge: the corridor already starts where the link lands.
    slot.jumping = true;
    slot.jumpFrom = slot.lastPosition;
    slot.jumpTo = ToVector3(agent.corridor.getPos());
    const Vector3 across(slot.jumpTo.x - slot.jumpFrom.x, 0, slot.jumpTo.z - slot.jumpFrom.z);
    if (math::Length(across) > kTurnSpeed)
        slot.rotation = math::LookRotation(across);  // it jumps facing the way it goes
}

void NavWorld::Impl::SeparateCoincident() {
    // The crowd pushes overlapping agents apart, but for two on exactly one point it takes the
    // push's direction from their desired velocities, which are zero for standing agents: they
    // would share the point for ever. Moved a few centimetres apart, the usual push takes over.
    separating.clear();
    for (const NavAgentSlot& slot : slots) {
        dtCrowdAgent* agent = slot.used ? CrowdAgent(slot) : nullptr;
        // The crowd moves a jumping agent along the link itself: nudging it would leave the link.
        separating.push_back(agent != nullptr && agent->state != DT_CROWDAGENT_STATE_OFFMESH ? agent
                                                                                             : nullptr);
    }
    // Only agents this close are ever moved, and nobody moves until a pair is found: with no
    // pair this close at the start, the pass below would change nothing.
    if (!AnyTwoClose())
        return;
    for (std::size_t i = 0; i < separating.size(); ++i) {
        const dtCrowdAgent* first = separating[i];
        if (!first)
            continue;
        for (std::size_t j = i + 1; j < separating.size(); ++j) {
            dtCrowdAgent* second = separating[j];
            if (!second)
                continue;
            const float dx = second->npos[0] - first->npos[0];
            const float dz = second->npos[2] - first->npos[2];
            if (dx * dx + dz * dz >= kCoincident * kCoincident ||
                std::abs(second->npos[1] - first->npos[1]) > second->params.height)
                continue;
            const float angle = kNudgeTurn * static_cast<float>(j);
            const float aside[3] = {second->npos[0] + kNudge * std::cos(angle), second->npos[1],
                                    second->npos[2] + kNudge * std::sin(angle)};
            // Along the mesh's surface, so the nudge never leaves the mesh or crosses a wall.
            if (second->corridor.movePosition(aside, query.get(), &filter))
                dtVcopy(second->npos, second->corridor.getPos());
        }
    }
}

bool NavWorld::Impl::AnyTwoClose() {
    separatingByX.clear();
    for (std::size_t i = 0; i < separating.size(); ++i) {
        if (!separating[i])
            continue;
        if (!std::isfinite(separating[i]->npos[0]))
            return true;  // no order to sweep in: let the full pass judge
        separatingByX.emplace_back(separating[i]->npos[0], static_cast<std::uint32_t>(i));
    }
    std::sort(separatingByX.begin(), separatingByX.end());
    for (std::size_t a = 0; a < separatingByX.size(); ++a) {
        const float* p = separating[separatingByX[a].second]->npos;
        for (std::size_t b = a + 1; b < separatingByX.size(); ++b) {
            // Sorted across x: everyone further on is at least this far across, and a pair that
            // far apart in x alone is no closer in x and z together.
            if (separatingByX[b].first - separatingByX[a].first >= kCoincident)
                break;
            const float* q = separating[separatingByX[b].second]->npos;
            const float dx = q[0] - p[0];
            const float dz = q[2] - p[2];
            if (dx * dx + dz * dz < kCoincident * kCoincident)
                return true;
        }
    }
    return false;
}

void NavWorld::Update(float seconds) {
    Impl& w = *impl_;
    if (!w.crowd)
        return;
    const float dt = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
    const int steps = std::clamp(static_cast<int>(std::ceil(dt / w.config.maxStep)), 1, kMaxStepsPerUpdate);
    for (int i = 0; i < steps; ++i)
        w.Step(dt / static_cast<float>(steps));
}

// --- Public agent calls --------------------------------------------------------------------

NavAgentHandle NavWorld::AddAgent(const Vector3& position, const NavAgentParams& params) {
    Impl& w = *impl_;
    std::uint32_t index;
    if (!w.freeSlots.empty()) {
        index = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(w.slots.size());
        w.slots.emplace_back();
    }
    NavAgentSlot& slot = w.slots[index];
    const std::uint32_t generation = slot.generation;
    slot = NavAgentSlot{};
    slot.generation = generation;
    slot.used = true;
    slot.params = params;
    for (float* value : {&slot.params.speed, &slot.params.angularSpeed, &slot.params.acceleration,
                         &slot.params.stoppingDistance, &slot.params.radius, &slot.params.height}) {
        if (!Usable(*value))
            *value = 0;
    }
    slot.position = math::IsFinite(position) ? position : Vector3(0);
    slot.lastPosition = slot.position;
    ++w.agentCount;
    w.Attach(slot);
    return {index, generation};
}

void NavWorld::RemoveAgent(NavAgentHandle handle) {
    Impl& w = *impl_;
    NavAgentSlot* slot = w.Find(handle);
    if (!slot)
        return;
    w.Detach(*slot);
    slot->used = false;
    if (++slot->generation == 0)
        slot->generation = 1;
    w.freeSlots.push_back(handle.slot);
    --w.agentCount;
}

bool NavWorld::Contains(NavAgentHandle handle) const {
    return impl_->Find(handle) != nullptr;
}

std::size_t NavWorld::AgentCount() const {
    return impl_->agentCount;
}

#define SKYHAND_NAV_PARAM(Getter, Setter, field)                    \
    float NavWorld::Getter(NavAgentHandle handle) const {           \
        const NavAgentSlot* slot = impl_->Find(handle);             \
        return slot ? slot->params.field : 0.0f;                    \
    }                                                               \
    void NavWorld::Setter(NavAgentHandle handle, float value) {     \
        NavAgentSlot* slot = impl_->Find(handle);                   \
        if (!slot || !Usable(value) || slot->params.field == value) \
            return;                                                 \
        slot->params.field = value;                                 \
        impl_->ApplyParams(*slot);                                  \
    }
SKYHAND_NAV_PARAM(Speed, SetSpeed, speed)
SKYHAND_NAV_PARAM(AngularSpeed, SetAngularSpeed, angularSpeed)
SKYHAND_NAV_PARAM(Acceleration, SetAcceleration, acceleration)
SKYHAND_NAV_PARAM(StoppingDistance, SetStoppingDistance, stoppingDistance)
#undef SKYHAND_NAV_PARAM

bool NavWorld::SetDestination(NavAgentHandle handle, const Vector3& destination) {
    Impl& w = *impl_;
    NavAgentSlot* slot = w.Find(handle);
    if (!slot || !math::IsFinite(destination))
        return false;
    slot->hasDestination = true;
    slot->destination = destination;
    slot->remainingKnown = false;
    if (slot->crowdIndex >= 0) {
        w.Plan(*slot);
    } else {
        slot->motion = Motion::Idle;
        slot->pathStatus = NavPathStatus::Invalid;
    }
    return true;
}

std::optional<Vector3> NavWorld::Destination(NavAgentHandle handle) const {
    const NavAgentSlot* slot = impl_->Find(handle);
    if (!slot || !slot->hasDestination)
        return std::nullopt;
    return slot->destination;
}

void NavWorld::ResetPath(NavAgentHandle handle) {
    NavAgentSlot* slot = impl_->Find(handle);
    if (!slot)
        return;
    slot->hasDestination = false;
    slot->pathStatus = NavPathStatus::Invalid;
    impl_->Stand(*slot, Motion::Idle);
}

NavPathStatus NavWorld::PathStatus(NavAgentHandle handle) const {
    const NavAgentSlot* slot = impl_->Find(handle);
    if (!slot || !slot->hasDestination)
        return NavPathStatus::Invalid;
    if (slot->crowdIndex >= 0)
        return slot->pathStatus;
    NavPath path;
    return CalculatePath(slot->position, slot->destination, path);
}

float NavWorld::RemainingDistance(NavAgentHandle handle) const {
    const NavAgentSlot* slot = impl_->Find(handle);
    return slot ? impl_->Remaining(*slot) : 0.0f;
}

bool NavWorld::Arrived(NavAgentHandle handle) const {
    const NavAgentSlot* slot = impl_->Find(handle);
    if (!slot)
        return false;
    if (slot->crowdIndex >= 0)
        return slot->motion != Motion::Moving;
    return impl_->Remaining(*slot) <= slot->params.stoppingDistance + kArrivalSlack;
}

bool NavWorld::Warp(NavAgentHandle handle, const Vector3& position) {
    Impl& w = *impl_;
    NavAgentSlot* slot = w.Find(handle);
    if (!slot || !math::IsFinite(position))
        return false;
    // The crowd cannot move an agent: it leaves and joins again at the new place.
    w.Detach(*slot);
    slot->position = position;
    slot->lastPosition = position;
    slot->remainingKnown = false;
    if (slot->motion == Motion::Arrived)
        slot->motion = Motion::Idle;
    if (!slot->enabled)
        return true;
    return w.Attach(*slot);
}

void NavWorld::SetEnabled(NavAgentHandle handle, bool enabled) {
    Impl& w = *impl_;
    NavAgentSlot* slot = w.Find(handle);
    if (!slot || slot->enabled == enabled)
        return;
    slot->enabled = enabled;
    if (enabled) {
        w.Attach(*slot);
    } else {
        w.Detach(*slot);
        if (slot->motion == Motion::Arrived)
            slot->motion = Motion::Idle;
    }
}

bool NavWorld::Enabled(NavAgentHandle handle) const {
    const NavAgentSlot* slot = impl_->Find(handle);
    return slot && slot->enabled;
}

bool NavWorld::IsOnNavMesh(NavAgentHandle handle) const {
    const NavAgentSlot* slot = impl_->Find(handle);
    return slot && slot->crowdIndex >= 0;
}

Vector3 NavWorld::Position(NavAgentHandle handle) const {
    const NavAgentSlot* slot = impl_->Find(handle);
    return slot ? impl_->PositionOf(*slot) : Vector3(0);
}

Vector3 NavWorld::Velocity(NavAgentHandle handle) const {
    const NavAgentSlot* slot = impl_->Find(handle);
    const dtCrowdAgent* agent = slot ? impl_->CrowdAgent(*slot) : nullptr;
    return agent ? ToVector3(agent->vel) : Vector3(0);
}

bool NavWorld::Jumping(NavAgentHandle handle) const {
    const NavAgentSlot* slot = impl_->Find(handle);
    return slot != nullptr && slot->jumping && slot->crowdIndex >= 0;
}

float NavWorld::HopHeight(NavAgentHandle handle) const {
    if (!Jumping(handle))
        return 0;
    const NavAgentSlot& slot = *impl_->Find(handle);
    const Vector3 at = impl_->PositionOf(slot);
    const float length = std::hypot(slot.jumpTo.x - slot.jumpFrom.x, slot.jumpTo.z - slot.jumpFrom.z);
    if (!(length > 1e-3f))
        return 0;
    const float u =
        std::clamp(std::hypot(at.x - slot.jumpFrom.x, at.z - slot.jumpFrom.z) / length, 0.0f, 1.0f);
    const float drop = std::max(0.0f, slot.jumpFrom.y - slot.jumpTo.y);
    return (kHopRise * drop + 4 * kHopHeight) * u * (1 - u);
}

Quaternion NavWorld::Rotation(NavAgentHandle handle) const {
    const NavAgentSlot* slot = impl_->Find(handle);
    return slot ? slot->rotation : math::Identity();
}

void NavWorld::SetRotation(NavAgentHandle handle, const Quaternion& rotation) {
    NavAgentSlot* slot = impl_->Find(handle);
    if (!slot || !std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
        !std::isfinite(rotation.w))
        return;
    slot->rotation = glm::normalize(rotation);
}

}  // namespace platform
