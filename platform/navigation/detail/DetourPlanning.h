#pragma once
// Path planning on Detour shared by path queries and agents. Only the navigation module includes
// this: it is where dtStatus, raw float triples and polygon refs become vectors and statuses.

#include <cmath>

#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "platform/math/Math.h"
#include "platform/navigation/NavPath.h"

namespace platform::nav_detail {

inline const float* Floats(const Vector3& v) {
    return &v.x;
}
inline Vector3 ToVector3(const float* p) {
    return {p[0], p[1], p[2]};
}
inline bool IsFinite3(const float* p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// How the end of a path is looked for and when it counts as reached.
struct EndSearch {
    Vector3 nearHalfExtents{2, 4, 2};  // where the mesh counts as near the point
    Vector3 meshMin{0}, meshMax{0};    // the mesh bounds, for finding the closest point from afar
    float reachAcross = 0.6f;          // horizontal slack between the point and the mesh
    float reachUp = 0.5f;              // vertical slack between the point and the mesh
};

struct PolygonPlan {
    int count = 0;           // polygons in the plan; 0 when none could be found
    Vector3 end{0};          // where the plan ends: `to`, or the reachable point closest to it
    dtPolyRef endRef = 0;    // the polygon the requested point is nearest to
    bool partial = false;    // `to` is not reached
    bool truncated = false;  // the polygon buffer ran out before the end
};

// Nearest polygon within the half extents; 0 when none.
dtPolyRef NearestPolygon(const dtNavMeshQuery& query, const dtQueryFilter& filter, const Vector3& point,
                         const Vector3& halfExtents, Vector3* nearest);

class NearestPolygonMemo;

// Plans the polygons from (startRef, startPos) towards `to` into `polys`. The polygon nearest `to`
// is looked up through `nearest`, the memo of the same query and filter.
PolygonPlan PlanPolygons(const dtNavMeshQuery& query, const dtQueryFilter& filter,
                         NearestPolygonMemo& nearest, dtPolyRef startRef, const Vector3& startPos,
                         const Vector3& to, const EndSearch& search, dtPolyRef* polys, int maxPolys);

// Length of the string-pulled path through the polygons from `start` to `end`; `scratch` holds
// `maxCorners` corner triples.
float StraightPathLength(const dtNavMeshQuery& query, const Vector3& start, const Vector3& end,
                         const dtPolyRef* polys, int count, float* scratch, int maxCorners);

}  // namespace platform::nav_detail
