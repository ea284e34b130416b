// The Recast stages in the web build: run by the web navigation module (NavigationModule.js).
//
// The module's bindings have no way to add a voxel span by hand, which the solid boxes need.
// Each filled column goes in instead as one small upright triangle inside the column, whose
// heights lie half a voxel inside the span wanted: Recast's rasteriser rounds them out to the
// very same voxels (down at the bottom, up at the top) and adds the span the same way, merged
// with what the column holds, so the heightfield is the one the desktop fills.
#include <cstdlib>
#include <vector>

#include "DetourNavMesh.h"
#include "platform/navigation/detail/RecastBuild.h"

extern "C" {
int skyhand_nav_build(const float* verts, int vertCount, const int* tris, int triCount, const float* settings,
                      unsigned char** tile, int* size, int* counts, int* build);
int skyhand_nav_build_finish(int build, int count, const float* verts, const float* radii,
                             const unsigned short* flags, const unsigned char* areas,
                             const unsigned char* directions, const unsigned int* ids, unsigned char** tile,
                             int* size);
void skyhand_nav_build_abandon(int build);
}

namespace platform::nav_detail {
namespace {

constexpr int kMaxTileVertices = 0xfffe;

const char* StageName(int stage) {
    switch (stage) {
        case 1:
            return "making the voxel grid";
        case 2:
            return "voxelising the triangles";
        case 3:
            return "compacting the voxels";
        case 4:
            return "keeping the agent radius off the walls";
        case 5:
            return "measuring distances to the walls";
        case 6:
            return "splitting the floor into regions";
        case 7:
            return "tracing the region borders";
        case 8:
            return "making polygons";
        case 9:
            return "sampling the polygon heights";
        default:
            return "packing the tile";
    }
}

RecastResult Failure(std::string error) {
    RecastResult result;
    result.error = std::move(error);
    return result;
}

// A mesh of a packed tile made in this side's memory by the module; null when Detour refuses it.
dtNavMesh* Load(unsigned char* tile, int size) {
    dtNavMesh* detour = dtAllocNavMesh();
    if (dtStatusFailed(detour->init(tile, size, DT_TILE_FREE_DATA))) {
        std::free(tile);
        dtFreeNavMesh(detour);
        return nullptr;
    }
    return detour;
}

}  // namespace

RecastResult BuildTile(const NavGeometry& geometry, const RecastSettings& settings) {
    const NavMeshConfig& config = settings.config;
    std::vector<Vector3> vertices = geometry.vertices;
    std::vector<int> triangles(geometry.indices.begin(), geometry.indices.end());
    const float cs = config.cellSize, ch = config.cellHeight;
    const Vector3& bmin = settings.boundsMin;
    ForEachSolidColumn(geometry, settings, [&](const SolidColumn& c) {
        const float x = bmin.x + static_cast<float>(c.x) * cs;
        const float z = bmin.z + (static_cast<float>(c.z) + 0.5f) * cs;
        const float bottom = bmin.y + (static_cast<float>(c.spanMin) + 0.5f) * ch;
        const float top = bmin.y + (static_cast<float>(c.spanMax) - 0.5f) * ch;
        const int first = static_cast<int>(vertices.size());
        vertices.emplace_back(x + 0.25f * cs, bottom, z);
        vertices.emplace_back(x + 0.75f * cs, bottom, z);
        vertices.emplace_back(x + 0.5f * cs, top, z);
        triangles.insert(triangles.end(), {first, first + 1, first + 2});
        return true;
    });

    const float words[26] = {cs,
                             ch,
                             config.agentMaxSlope,
                             static_cast<float>(settings.walkableHeight),
                             static_cast<float>(settings.walkableClimb),
                             static_cast<float>(settings.walkableRadius),
                             static_cast<float>(settings.maxEdgeLength),
                             config.maxEdgeError,
                             static_cast<float>(settings.minRegionArea),
                             static_cast<float>(settings.mergeRegionArea),
                             static_cast<float>(config.maxVertsPerPolygon),
                             settings.detailSampleDistance,
                             config.detailSampleMaxError,
                             bmin.x,
                             bmin.y,
                             bmin.z,
                             settings.boundsMax.x,
                             settings.boundsMax.y,
                             settings.boundsMax.z,
                             static_cast<float>(settings.width),
                             static_cast<float>(settings.height),
                             config.agentHeight,
                             config.agentRadius,
                             config.agentMaxClimb,
                             static_cast<float>(geometry.TriangleCount()),
                             1.0f};  // the walkable polygons' flag
    unsigned char* tile = nullptr;
    int size = 0;
    int counts[2] = {0, 0};
    int build = 0;
    const int failed =
        skyhand_nav_build(&vertices[0].x, static_cast<int>(vertices.size()), triangles.data(),
                          static_cast<int>(triangles.size() / 3), words, &tile, &size, counts, &build);
    if (failed)
        return Failure(std::string("navmesh build failed while ") + StageName(failed));
    if (counts[1] > kMaxTileVertices)
        return Failure("NavMeshConfig.cellSize: the mesh has " + std::to_string(counts[1]) +
                       " vertices, more than one navmesh tile holds; use a larger cell size");
    if (counts[0] == 0 || !tile)
        return {};

    // The floor's tile is the mesh: no off-mesh connections are added to it.
    std::free(tile);
    tile = nullptr;
    size = 0;
    if (skyhand_nav_build_finish(build, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &tile,
                                 &size))
        return Failure("navmesh build failed while packing the tile");
    dtNavMesh* detour = Load(tile, size);
    if (!detour)
        return Failure("navmesh build failed while loading the tile");
    RecastResult result;
    result.detour = detour;
    result.polygonCount = counts[0];
    return result;
}

}  // namespace platform::nav_detail
