#pragma once
// The Recast stages of a navmesh build, one implementation per platform: Recast itself on the
// desktop, the web navigation module in the browser. NavMeshBuilder checks the input and turns
// the configuration into voxels; both run the same stages on the same numbers.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/math/Math.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshConfig.h"

class dtNavMesh;

namespace platform::nav_detail {

struct RecastSettings {
    NavMeshConfig config;
    Vector3 boundsMin{0}, boundsMax{0};                             // the voxel grid's box
    int width = 0, height = 0;                                      // voxel columns across x and z
    int walkableHeight = 0, walkableClimb = 0, walkableRadius = 0;  // in voxels
    int maxEdgeLength = 0;                                          // in voxels
    int minRegionArea = 0, mergeRegionArea = 0;                     // in voxel columns
    float detailSampleDistance = 0;                                 // 0: no height detail
};

struct RecastResult {
    dtNavMesh* detour = nullptr;  // null with no floor, or on failure
    int polygonCount = 0;
    std::string error;  // on failure
};

// Voxelises the (checked, non-empty) geometry, fills its solid boxes and makes the tile.
RecastResult BuildTile(const NavGeometry& geometry, const RecastSettings& settings);

// A voxel column that a solid box fills, from voxel spanMin (inclusive) to spanMax up from the
// grid's bottom, rounded as Recast rounds a rasterised triangle.
struct SolidColumn {
    int x = 0, z = 0;
    int spanMin = 0, spanMax = 0;
};
// Calls `column` for every column whose centre lies inside a box, box by box. Returns false as
// soon as `column` does.
template <class Column>
bool ForEachSolidColumn(const NavGeometry& geometry, const RecastSettings& settings, Column&& column);

// The part of the vertical line through (x, z) inside the box, as world heights.
bool VerticalSpanInside(const NavGeometry::SolidBox& box, float x, float z, float& bottom, float& top);

// Recast's highest voxel.
inline constexpr int kMaxSpanHeight = (1 << 13) - 1;

template <class Column>
bool ForEachSolidColumn(const NavGeometry& geometry, const RecastSettings& settings, Column&& column) {
    const float cs = settings.config.cellSize;
    const float ch = settings.config.cellHeight;
    const Vector3& bmin = settings.boundsMin;
    for (const NavGeometry::SolidBox& box : geometry.solids) {
        Vector3 lo(std::numeric_limits<float>::infinity());
        Vector3 hi(-std::numeric_limits<float>::infinity());
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner((i & 1) ? box.halfExtents.x : -box.halfExtents.x,
                                 (i & 2) ? box.halfExtents.y : -box.halfExtents.y,
                                 (i & 4) ? box.halfExtents.z : -box.halfExtents.z);
            const Vector3 p = box.center + math::Rotate(box.rotation, corner);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - bmin.x) / cs)));
        const int x1 = std::min(settings.width - 1, static_cast<int>(std::floor((hi.x - bmin.x) / cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - bmin.z) / cs)));
        const int z1 = std::min(settings.height - 1, static_cast<int>(std::floor((hi.z - bmin.z) / cs)));
        for (int iz = z0; iz <= z1; ++iz) {
            for (int ix = x0; ix <= x1; ++ix) {
                const float x = bmin.x + (static_cast<float>(ix) + 0.5f) * cs;
                const float z = bmin.z + (static_cast<float>(iz) + 0.5f) * cs;
                float bottom = 0, top = 0;
                if (!VerticalSpanInside(box, x, z, bottom, top))
                    continue;
                const int spanMin =
                    std::clamp(static_cast<int>(std::floor((bottom - bmin.y) / ch)), 0, kMaxSpanHeight);
                const int spanMax =
                    std::clamp(static_cast<int>(std::ceil((top - bmin.y) / ch)), spanMin + 1, kMaxSpanHeight);
                if (top < bmin.y)
                    continue;
                if (!column(SolidColumn{ix, iz, spanMin, spanMax}))
                    return false;
            }
        }
    }
    return true;
}

}  // namespace platform::nav_detail
