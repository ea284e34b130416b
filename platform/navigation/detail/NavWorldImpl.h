#pragma once
// The inside of NavWorld, shared by its two source files (mesh and queries; agents and steps).

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "DetourCrowd.h"
#include "platform/navigation/NavWorld.h"
#include "platform/navigation/detail/DetourPlanning.h"
#include "platform/navigation/detail/NearestPolygonMemo.h"

namespace platform {

// The crowd's corridor holds 256 polygons and takes at most one fewer.
inline constexpr int kMaxAgentPathPolygons = 255;
inline constexpr int kMaxQueryPathPolygons = 1024;
inline constexpr int kMaxPathCorners = 256;
inline constexpr int kQueryNodes = 2048;
// Plans of at most this many polygons are kept for asking again (an arena's are a handful).
inline constexpr int kKeptPlanPolygons = 32;

// An agent's last plan with everything it was made from. A unit that follows its target plans
// every frame; while it and its target stand where they stood (a fight at close quarters), the
// plan comes out the same, and is taken from here instead of Detour.
struct KeptPlan {
    bool valid = false;
    std::uint64_t meshGeneration = 0;
    // What the plan was made from, compared bit for bit.
    dtPolyRef startRef = 0;
    Vector3 start{0};
    Vector3 destination{0};
    // What it gave: the plan, its polygons and the arrival check's path length, if it was
    // measured.
    nav_detail::PolygonPlan plan;
    std::array<dtPolyRef, kKeptPlanPolygons> polys{};
    bool remainingMeasured = false;
    float remaining = 0;
};

struct NavAgentSlot {
    enum class Motion {
        Idle,     // nowhere to go: no destination, or no path to it
        Moving,   // walking its corridor
        Arrived,  // within stopping distance of the path's end; stands (velocity zero)
    };

    std::uint32_t generation = 1;
    bool used = false;
    NavAgentParams params;
    bool enabled = true;
    int crowdIndex = -1;      // -1 while disabled or off the mesh
    Vector3 position{0};      // the agent's position while it is not in the crowd
    Vector3 lastPosition{0};  // before the current step, to fall back on should a step go bad
    Quaternion rotation = math::Identity();

    bool hasDestination = false;
    Vector3 destination{0};
    Motion motion = Motion::Idle;
    NavPathStatus pathStatus = NavPathStatus::Invalid;
    Vector3 pathEnd{0};   // the planned end: the destination or the closest reachable point
    float speedCap = -1;  // the top speed last handed to the crowd (braking lowers it)

    // While the crowd carries the agent over a jump-down link: from where, to where.
    bool jumping = false;
    Vector3 jumpFrom{0};
    Vector3 jumpTo{0};

    mutable bool remainingKnown = false;
    mutable float remaining = 0;

    KeptPlan keptPlan;
};

struct DetourDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

struct NavWorld::Impl {
    NavWorldConfig config;
    std::unique_ptr<NavMesh> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query;
    dtQueryFilter filter;
    nav_detail::EndSearch endSearch;
    // Counts the meshes put in place, so what was kept for an older one is never taken.
    std::uint64_t meshGeneration = 0;
    mutable nav_detail::NearestPolygonMemo nearest;

    std::unique_ptr<dtCrowd, DetourDeleter> crowd;
    int crowdCapacity = 0;
    // Crowd places left by an agent in mid-jump (see Detach); joining at one makes a new crowd.
    std::vector<int> staleJumps;
    float crowdRadius = 0;

    std::vector<NavAgentSlot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::size_t agentCount = 0;

    // Scratch space for planning, kept to spare the allocations every frame.
    mutable std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxQueryPathPolygons);
    mutable std::vector<float> corners = std::vector<float>(3 * kMaxPathCorners);

    bool Usable() const { return query != nullptr; }

    NavAgentSlot* Find(NavAgentHandle handle);
    const NavAgentSlot* Find(NavAgentHandle handle) const;

    dtCrowdAgent* CrowdAgent(const NavAgentSlot& slot) const {
        return slot.crowdIndex >= 0 ? crowd->getEditableAgent(slot.crowdIndex) : nullptr;
    }
    Vector3 PositionOf(const NavAgentSlot& slot) const;

    // Crowd lifecycle: every agent leaves the old crowd keeping its place, and the enabled ones
    // join the new crowd (when there is a mesh).
    void RebuildCrowd(int capacity);
    bool Attach(NavAgentSlot& slot);
    void Detach(NavAgentSlot& slot);

    // Plans the slot's destination into its crowd corridor at once.
    void Plan(NavAgentSlot& slot);
    // True when the slot's kept plan was made from this start to its destination on the current
    // mesh: planning again would give it back.
    bool PlanAsKept(const NavAgentSlot& slot, dtPolyRef startRef, const Vector3& start) const;
    // The plan from `start` to the slot's destination, its polygons in `polys`: the kept one when
    // it was made from there, else a fresh one, which is kept.
    nav_detail::PolygonPlan PlanInto(NavAgentSlot& slot, dtPolyRef startRef, const Vector3& start);
    void Stand(NavAgentSlot& slot, NavAgentSlot::Motion motion);
    float Remaining(const NavAgentSlot& slot) const;
    void ApplyParams(NavAgentSlot& slot);
    // Notes the start of a jump down the crowd is carrying the agent over, and its end.
    void TrackJump(NavAgentSlot& slot, const dtCrowdAgent& agent);
    // Moves apart agents that stand on exactly one point (see the step).
    void SeparateCoincident();
    // True when two of `separating` stand within kCoincident across of each other: a sweep over
    // them sorted across x, so the usual frame, with nobody that close, costs no pairwise pass.
    bool AnyTwoClose();
    // Scratch for SeparateCoincident: the slots' crowd agents (null for an unused slot, in slot
    // order) and their x positions with their places, sorted.
    std::vector<dtCrowdAgent*> separating;
    std::vector<std::pair<float, std::uint32_t>> separatingByX;

    void Step(float dt);
};

}  // namespace platform
