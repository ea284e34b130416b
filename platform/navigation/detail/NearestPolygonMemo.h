#pragma once
// Detour's nearest-polygon answers, kept by their exact question.
//
// A fight asks the same few points over and over: every follower plans to its target's position
// every frame, the searches ask paths to the same foes, and a unit that stands asks from the same
// point frame after frame. The answer is a function of the point, the half extents, the filter
// and the mesh alone, so an answer kept for the same bits of point and half extents is the one
// Detour would give again. Only the query and filter of one navigation world ask through a memo,
// and it is cleared whenever that world's mesh (and with it its query) changes.

#include <cstdint>
#include <vector>

#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "platform/math/Math.h"

namespace platform::nav_detail {

class NearestPolygonMemo {
public:
    NearestPolygonMemo();

    // What nav_detail::NearestPolygon(query, filter, point, halfExtents, nearest) answers: the
    // polygon (0 for none) and, when there is one, the point on it.
    dtPolyRef Nearest(const dtNavMeshQuery& query, const dtQueryFilter& filter, const Vector3& point,
                      const Vector3& halfExtents, Vector3* nearest);
    // Forgets every answer: the mesh, the query or the filter changed.
    void Clear();

private:
    // The question as bits: the point's, then the half extents'. Two questions are the same only
    // when every bit is, so nothing is assumed of how Detour treats -0 or a NaN.
    struct Key {
        std::uint32_t bits[6];
    };
    struct Entry {
        bool used = false;
        Key key{};
        dtPolyRef ref = 0;
        Vector3 nearest{0};
    };
    // One place per question (a later question with the same place replaces it): a lookup costs
    // a hash and a compare, against Detour's walk of its polygon tree.
    static constexpr std::size_t kPlaces = 1024;
    std::vector<Entry> entries_;
};

}  // namespace platform::nav_detail
