/*
 * Samples points along the border edges of the floor polygons and keeps a sample as a link when
 * its tests pass in turn. A mesh query looks for a polygon in a box below and out from the edge,
 * distance tests reject landings too high, too near, behind or too far, and the voxels must leave
 * the way across clear. Mesh and heightfield must therefore share one coordinate space. A failed
 * sample is skipped, so an empty result is an ordinary outcome.
 */
#include "platform/navigation/detail/JumpLinks.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "Recast.h"
#include "platform/math/Math.h"
#include "platform/navigation/detail/DetourPlanning.h"

namespace platform::nav_detail {
namespace {

// Detour allocates the query itself, so it has to be released through Detour's own free function,
// not delete.
struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

// Whether a solid voxel of `solid` lies in the column under (x, z) between the heights lo and hi.
bool SolidBetween(const rcHeightfield& solid, float x, float z, float lo, float hi) {
    // Floor, not a plain cast: half a cell outside the grid is -0.5, which a cast would turn into
    // column 0 instead of an index the next test rejects.
    const int ix = static_cast<int>(std::floor((x - solid.bmin[0]) / solid.cs));
    const int iz = static_cast<int>(std::floor((z - solid.bmin[2]) / solid.cs));
    if (ix < 0 || iz < 0 || ix >= solid.width || iz >= solid.height)
        return false;
    for (const rcSpan* s = solid.spans[ix + iz * solid.width]; s != nullptr; s = s->next) {
        // Span limits are voxel counts up from the grid's bottom. The comparison is strict, so a
        // span that merely touches lo or hi does not block.
        const float bottom = solid.bmin[1] + static_cast<float>(s->smin) * solid.ch;
        const float top = solid.bmin[1] + static_cast<float>(s->smax) * solid.ch;
        if (top > lo && bottom < hi)
            return true;
    }
    return false;
}

// The line from `from` to `to` across, at the height of `from`: clear of every solid voxel from
// a climb above it to the agent's height above it.
bool ClearAcross(const rcHeightfield& solid, const Vector3& from, const Vector3& to,
                 const NavMeshConfig& config) {
    const float across = std::hypot(to.x - from.x, to.z - from.z);
    // Steps of at most half a cell, so the line does not stride over a column: 1.0 across with 0.3
    // cells gives 7 steps and 8 samples. At least one step keeps the division below valid.
    const int steps = std::max(1, static_cast<int>(std::ceil(across / (solid.cs * 0.5f))));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        if (SolidBetween(solid, from.x + (to.x - from.x) * t, from.z + (to.z - from.z) * t,
                         from.y + config.agentMaxClimb, from.y + config.agentHeight))
            return false;
    }
    return true;
}

}  // namespace

JumpLinks FindJumpLinks(const dtNavMesh& mesh, const rcHeightfield& solid, const NavMeshConfig& config) {
    JumpLinks links;
    const dtMeshTile* tile = mesh.getTile(0);
    if (tile == nullptr || tile->header == nullptr)
        return links;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(&mesh, 512)))
        return links;
    const dtQueryFilter filter;
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    // One voxel more than a climb, so height rounding does not turn a walkable step into a jump.
    const float drop = config.agentMaxClimb + config.cellHeight;
    const float landingReach = config.agentRadius + config.cellSize;

    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        if (poly.getType() != DT_POLYTYPE_GROUND)
            continue;
        Vector3 center(0);
        for (int v = 0; v < poly.vertCount; ++v)
            center += ToVector3(&tile->verts[poly.verts[v] * 3]);
        center /= static_cast<float>(poly.vertCount);

        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.neis[j] != 0)
                continue;  // shared with another polygon: no edge of the floor
            const Vector3 a = ToVector3(&tile->verts[poly.verts[j] * 3]);
            const Vector3 b = ToVector3(&tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3]);
            const float length = std::hypot(b.x - a.x, b.z - a.z);
            if (length < 1e-3f)
                continue;
            // A perpendicular of the edge, on either side; the polygon's centre decides which. For
            // a = (0, 0) and b = (2, 0) in x and z it is (0, -1), and a centre at z = -1 flips it
            // to (0, 1).
            Vector3 out((b.z - a.z) / length, 0, -(b.x - a.x) / length);
            const Vector3 middle = (a + b) * 0.5f;
            if ((middle.x - center.x) * out.x + (middle.z - center.z) * out.z < 0)
                out = -out;
            // Samples sit mid-segment, off the edge's corners: a length of 2.6 gives 3, at 1/6,
            // 1/2 and 5/6.
            const int count = std::max(1, static_cast<int>(std::round(length / kJumpSpacing)));
            for (int k = 0; k < count; ++k) {
                const float t = (static_cast<float>(k) + 0.5f) / static_cast<float>(count);
                Vector3 start = a + (b - a) * t;
                float height = 0;
                // On failure the start keeps the height interpolated between the edge's vertices.
                if (dtStatusSucceed(
                        query->getPolyHeight(base | static_cast<dtPolyRef>(i), Floats(start), &height)))
                    start.y = height;
                // The floor below, out from the edge: the box under the edge from a drop below it
                // down to kJumpDownMost, reaching kJumpAcross out.
                const float halfAcross = kJumpAcross * 0.5f;
                const Vector3 probe = start + out * halfAcross - Vector3(0, drop + kJumpDownMost * 0.5f, 0);
                Vector3 landing(0);
                const dtPolyRef landingRef = NearestPolygon(
                    *query, filter, probe, Vector3(halfAcross, kJumpDownMost * 0.5f, halfAcross), &landing);
                // Detour picks polygons by overlapping bounds, so the nearest point can lie
                // outside the box and the drop is measured again.
                if (!landingRef || start.y - landing.y < drop)
                    continue;
                // Out from the edge (not back under the top) and no farther than the reach.
                const Vector3 step = landing - start;
                // The box is aligned to the axes, so for a slanted edge it also reaches behind the
                // edge and beyond kJumpAcross.
                if (step.x * out.x + step.z * out.z < landingReach ||
                    std::hypot(step.x, step.z) > kJumpAcross)
                    continue;
                if (!ClearAcross(solid, start, landing, config))
                    continue;
                // The arrays run in parallel, six floats here and one entry in each of the others,
                // so they must grow together.
                links.ends.insert(links.ends.end(),
                                  {start.x, start.y, start.z, landing.x, landing.y, landing.z});
                links.radii.push_back(config.agentRadius);
                links.flags.push_back(kWalkFlag | kJumpFlag);
                links.areas.push_back(kJumpArea);
                links.directions.push_back(0);
                // The radius is already pushed, so size - 1 is this link's own index, from 0.
                links.ids.push_back(static_cast<unsigned int>(links.radii.size() - 1));
            }
        }
    }
    return links;
}

}  // namespace platform::nav_detail
