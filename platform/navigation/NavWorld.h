#pragma once
// The navigation of one game world: the navmesh, path queries over it and the agents that walk
// on it (DetourCrowd underneath: steering, avoidance between agents).
//
// Plain values and handles only, so the scene's navigation components can wrap it. Agents live
// here even without a navmesh: they keep their position and destination and join a mesh as soon
// as one is built. Everything runs on the frame thread.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshConfig.h"
#include "platform/navigation/NavPath.h"

namespace platform {

struct NavWorldConfig {
    // Agents the crowd holds before it grows (growing re-seats every agent, so guess high).
    int initialAgentCapacity = 64;
    // How far from a point the mesh may be for the point to count as near it: path starts and
    // ends, NearestPoint. Half sizes of a box around the point.
    Vector3 queryHalfExtents{2, 4, 2};
    // How far an agent may be moved to put it onto the mesh when it is added, enabled, warped or
    // the mesh is rebuilt under it. Farther from the mesh it waits, off the mesh, unmoving.
    Vector3 placementHalfExtents{4, 4, 4};
    // Longer frames are walked in steps of at most this many seconds, so a hitch does not throw
    // agents through corners or past their goals.
    float maxStep = 0.1f;
};

class NavWorld {
public:
    explicit NavWorld(const NavWorldConfig& config = {});
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // --- The mesh ---------------------------------------------------------------------------

    // Builds a mesh from the geometry and puts it in place of the current one; the agents move
    // onto it at their current positions and re-plan their destinations. On failure the world
    // is left without a mesh (the old one described geometry that is gone), the error is logged
    // as a warning and returned through `error`.
    bool Build(const NavGeometry& geometry, const NavMeshConfig& config = {}, std::string* error = nullptr);
    // Puts an already built mesh in place (null or empty: no mesh), as Build does.
    void SetMesh(std::unique_ptr<NavMesh> mesh);
    // True when there is a mesh with at least one walkable polygon.
    bool HasMesh() const;
    const NavMesh* Mesh() const;

    // --- Queries ----------------------------------------------------------------------------

    // A path from `from` to `to`:
    //  - Invalid (no corners) when there is no mesh near `from` (within queryHalfExtents);
    //  - Partial when `to` cannot be reached: the polygons do not connect, or `to` is away from
    //    the mesh (more than the agent radius plus a cell across, or the climb plus a cell
    //    up, from the nearest mesh point; a point out of queryHalfExtents counts too). The
    //    corners then end at the reachable point closest to `to`;
    //  - Complete otherwise.
    NavPath CalculatePath(const Vector3& from, const Vector3& to) const;
    // The same, reusing `path`'s storage; returns path.status.
    NavPathStatus CalculatePath(const Vector3& from, const Vector3& to, NavPath& path) const;

    // Where paths from `from` start: the mesh polygon near it and the point on it, as
    // CalculatePath finds them; none without a mesh near `from`. For many paths from one place:
    // CalculatePath(PathStart(from), to, path) gives exactly what CalculatePath(from, to, path)
    // gives, without looking the start up again.
    std::optional<NavPathStart> PathStart(const Vector3& from) const;
    NavPathStatus CalculatePath(const NavPathStart& start, const Vector3& to, NavPath& path) const;
    // How far across a complete path's end may lie from the point asked for (the agent radius
    // plus a cell). So a complete path from `start` to `to` is at least as long as the distance
    // across from start.point to `to` less this.
    float CompletePathEndReach() const;

    // The closest point on the mesh within queryHalfExtents (or the given half extents) of
    // `point`, or none.
    std::optional<Vector3> NearestPoint(const Vector3& point) const;
    std::optional<Vector3> NearestPoint(const Vector3& point, const Vector3& halfExtents) const;
    // The closest point on the mesh that lies within `radius` across and `halfHeight` up or down
    // of `point`, or none. (NearestPoint's answer is the closest point of the nearest polygon
    // touching the box, which may itself lie outside the box.)
    std::optional<Vector3> NearestPointWithin(const Vector3& point, float radius, float halfHeight) const;

    // Mesh points around `center` that can be walked to from `from`: a grid of `spacing` over the
    // disc of `radius` across around `center`, each grid point put on the mesh surface nearest to
    // it (within half a spacing across and `heightRange` up or down of center's height), kept
    // when the polygons connect it to `from`. Each comes with `walking`, a lower bound of the
    // length of the walk there. Ordered by `walking`, then by distance from `from`. Empty without
    // a mesh near `from`. Costs one nearest-polygon query per grid point, so keep the disc small.
    // With `jumps` false only points reached without jumping down from a top count.
    struct ReachableSample {
        Vector3 point;
        float walking = 0;
    };
    std::vector<ReachableSample> ReachableSamples(const Vector3& from, const Vector3& center, float radius,
                                                  float spacing, float heightRange = 4,
                                                  bool jumps = true) const;

    // The jump down nearest to `from` that it can walk to without jumping (from a top, the
    // nearest of its edges' links; the end of the one chosen is where the unit lands); none on
    // the floor below every top, or without a mesh near `from`.
    struct Jump {
        Vector3 from;
        Vector3 to;
    };
    std::optional<Jump> WayDown(const Vector3& from) const;

    // --- Agents -----------------------------------------------------------------------------
    // Every call takes a handle; a handle of a removed agent (or a default one) is harmless:
    // setters do nothing, getters give the defaults noted.

    // A new enabled agent at `position` (put onto the mesh when there is one near).
    NavAgentHandle AddAgent(const Vector3& position, const NavAgentParams& params = {});
    void RemoveAgent(NavAgentHandle agent);
    bool Contains(NavAgentHandle agent) const;
    std::size_t AgentCount() const;

    // Tuning; negative or non-finite values are ignored. Getters give 0 for a stale handle.
    float Speed(NavAgentHandle agent) const;
    void SetSpeed(NavAgentHandle agent, float speed);
    float AngularSpeed(NavAgentHandle agent) const;
    void SetAngularSpeed(NavAgentHandle agent, float degreesPerSecond);
    float Acceleration(NavAgentHandle agent) const;
    void SetAcceleration(NavAgentHandle agent, float acceleration);
    float StoppingDistance(NavAgentHandle agent) const;
    void SetStoppingDistance(NavAgentHandle agent, float distance);

    // Plans the path to `destination` at once (so RemainingDistance is right straight after)
    // and walks it from the next Update. An unreachable point is walked to its closest
    // reachable point. A disabled or off-mesh agent keeps the destination and plans it when it
    // is enabled or reaches a mesh. False for a stale handle or a non-finite point.
    bool SetDestination(NavAgentHandle agent, const Vector3& destination);
    // The destination last given, if any.
    std::optional<Vector3> Destination(NavAgentHandle agent) const;
    // Forgets the destination; the agent brakes and stands.
    void ResetPath(NavAgentHandle agent);
    // Status of the path to the destination (Invalid when there is none or it cannot be planned).
    NavPathStatus PathStatus(NavAgentHandle agent) const;
    // Length along the current path from the agent to the path's end (for a partial path, the
    // closest reachable point). 0 without a destination or a path.
    float RemainingDistance(NavAgentHandle agent) const;
    // True once the remaining distance is at most the stopping distance (or there is nowhere to
    // go); the agent then stands until its destination changes or it is pushed away.
    bool Arrived(NavAgentHandle agent) const;

    // Moves the agent at once: onto the mesh point nearest to `position`, clearing any arrival,
    // and re-plans its destination from there. A disabled agent only stores the position and
    // starts there when enabled. False for a stale handle, a non-finite point, or when no mesh
    // is near (the agent then waits at `position`, off the mesh).
    bool Warp(NavAgentHandle agent, const Vector3& position);

    // A disabled agent does not move and others do not steer round it. Enabling puts it on the
    // mesh point nearest to its stored position and re-plans its destination.
    void SetEnabled(NavAgentHandle agent, bool enabled);
    bool Enabled(NavAgentHandle agent) const;
    // True when the agent stands on the mesh and is moved by Update.
    bool IsOnNavMesh(NavAgentHandle agent) const;

    Vector3 Position(NavAgentHandle agent) const;  // zero for a stale handle
    // While the agent jumps down from a top (the crowd moves it along the straight line from the
    // link's start on the top to its end on the floor), how high above that line the hop shown
    // carries it: a throw that rises a little, clears the edge and falls to the floor, kHopRise
    // times the drop (plus 4 kHopHeight) times u (1 - u) at the fraction u of the way across; 0
    // at both ends and when it does not jump. For a drop of 2.5 it peaks some 0.8 above the top.
    static constexpr float kHopRise = 3.0f;
    static constexpr float kHopHeight = 0.1f;
    float HopHeight(NavAgentHandle agent) const;
    bool Jumping(NavAgentHandle agent) const;
    Vector3 Velocity(NavAgentHandle agent) const;     // zero when disabled or off the mesh
    Quaternion Rotation(NavAgentHandle agent) const;  // facing; identity for a stale handle
    void SetRotation(NavAgentHandle agent, const Quaternion& rotation);

    // Moves every enabled agent on the mesh by `seconds` (0 is fine; negative or non-finite
    // counts as 0) and turns each towards its velocity.
    void Update(float seconds);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
