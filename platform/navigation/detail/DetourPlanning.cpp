/*
 * Plans routes over a Detour navmesh in two stages. PlanPolygons turns a target into an end point
 * on the mesh and a corridor of polygons leading there, noting whether it falls short.
 * StraightPathLength then measures the shortest line through such a corridor. Both write into
 * buffers the caller owns and report failure through zero refs, counts or lengths.
 */
#include "platform/navigation/detail/DetourPlanning.h"

#include <algorithm>

#include "platform/navigation/detail/NearestPolygonMemo.h"

namespace platform::nav_detail {

// Detour can succeed and still find no polygon in the box, leaving the ref at 0. `nearest` is
// written only when there is a polygon, so the caller's value survives a miss.
dtPolyRef NearestPolygon(const dtNavMeshQuery& query, const dtQueryFilter& filter, const Vector3& point,
                         const Vector3& halfExtents, Vector3* nearest) {
    dtPolyRef ref = 0;
    float found[3];
    if (dtStatusFailed(query.findNearestPoly(Floats(point), Floats(halfExtents), &filter, &ref, found)))
        return 0;
    if (ref && nearest)
        *nearest = ToVector3(found);
    return ref;
}

// `startRef` and `startPos` must already lie on the mesh; only the end is searched for. A `count`
// of 0 means no route, and `endRef` is also 0 if no polygon was found for the target.
PolygonPlan PlanPolygons(const dtNavMeshQuery& query, const dtQueryFilter& filter,
                         NearestPolygonMemo& nearest, dtPolyRef startRef, const Vector3& startPos,
                         const Vector3& to, const EndSearch& search, dtPolyRef* polys, int maxPolys) {
    PolygonPlan plan;
    Vector3 endOnMesh(0);
    bool farFromMesh = false;
    plan.endRef = nearest.Nearest(query, filter, to, search.nearHalfExtents, &endOnMesh);
    if (!plan.endRef) {
        // Far from the mesh: head for the mesh point closest to it, over a box that holds the
        // whole mesh whatever side the point is on.
        const Vector3 reach =
            glm::max(glm::abs(to - search.meshMin), glm::abs(to - search.meshMax)) + Vector3(1);
        // On an axis where the mesh spans 0 to 10 and the target is at 25, reach is max(25, 15) +
        // 1 = 26, so the box covers -1 to 51.
        plan.endRef = nearest.Nearest(query, filter, to, reach, &endOnMesh);
        if (!plan.endRef)
            return plan;
        farFromMesh = true;
    }

    dtStatus status = query.findPath(startRef, plan.endRef, Floats(startPos), Floats(endOnMesh), &filter,
                                     polys, &plan.count, maxPolys);
    if (dtStatusFailed(status) || plan.count <= 0) {
        plan.count = 0;
        return plan;
    }
    // Set when the corridor needs more than `maxPolys` polygons. `polys` then holds its first
    // part, which ends before `endRef`, so the plan counts as partial too.
    plan.truncated = dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
    const bool reachedPolygon = polys[plan.count - 1] == plan.endRef;
    // A corridor that stops early ends at the point of its last polygon closest to the goal; if
    // that query fails, the goal itself stays as the end.
    plan.end = endOnMesh;
    if (!reachedPolygon) {
        float closest[3];
        if (dtStatusSucceed(
                query.closestPointOnPoly(polys[plan.count - 1], Floats(endOnMesh), closest, nullptr)))
            plan.end = ToVector3(closest);
    }
    // Measures how far the mesh point is from the requested target, across and up separately. A
    // gap of 3 on x and 4 on z is 5 across, and the plan is partial if `reachAcross` is less than
    // that, even when the corridor is complete.
    const Vector3 gap = to - endOnMesh;
    const bool nearMesh =
        std::sqrt(gap.x * gap.x + gap.z * gap.z) <= search.reachAcross && std::fabs(gap.y) <= search.reachUp;
    // Detour reports an unreachable end as success with a detail bit; the last polygon tells too.
    plan.partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || !reachedPolygon || farFromMesh || !nearMesh;
    return plan;
}

// `scratch` must hold 3 * `maxCorners` floats, x, y and z for each corner.
float StraightPathLength(const dtNavMeshQuery& query, const Vector3& start, const Vector3& end,
                         const dtPolyRef* polys, int count, float* scratch, int maxCorners) {
    if (count <= 0)
        return 0;
    int corners = 0;
    const dtStatus status = query.findStraightPath(Floats(start), Floats(end), polys, count, scratch, nullptr,
                                                   nullptr, &corners, maxCorners);
    // With no corners to follow, the direct distance stands in, which can be shorter than the real
    // way.
    if (dtStatusFailed(status) || corners == 0)
        return math::Distance(start, end);
    // Detour clamps the first corner to the first polygon, so the step from the given start to it
    // is counted as well.
    float length = math::Distance(start, ToVector3(scratch));
    for (int i = 1; i < corners; ++i)
        length += math::Distance(ToVector3(scratch + 3 * (i - 1)), ToVector3(scratch + 3 * i));
    // Out of corner room: the rest of the way counts as straight.
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL))
        length += math::Distance(ToVector3(scratch + 3 * (corners - 1)), end);
    return length;
}

}  // namespace platform::nav_detail
