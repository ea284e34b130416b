// The Recast stages on the desktop: Debian's Recast and Detour libraries.
#include <cstdio>
#include <vector>

#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "Recast.h"
#include "platform/navigation/detail/JumpLinks.h"
#include "platform/navigation/detail/RecastBuild.h"

namespace platform::nav_detail {
namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are handed to Recast as packed floats");
static_assert(sizeof(std::uint32_t) == sizeof(int), "indices are handed to Recast as ints");
static_assert(kMaxSpanHeight == RC_SPAN_MAX_HEIGHT);

// Detour indexes a tile's vertices with 16 bits.
constexpr int kMaxTileVertices = 0xfffe;

// Keeps Recast's first error so a failed build can say why.
class RecordingContext final : public rcContext {
public:
    RecordingContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* message, const int) override {
        if (category == RC_LOG_ERROR && firstError.empty())
            firstError = message;
    }
};

// Recast deletes with its own free functions; these hold each stage for the length of a build.
struct RecastStages {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~RecastStages() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

RecastResult Failure(std::string error) {
    RecastResult result;
    result.error = std::move(error);
    return result;
}

RecastResult Stage(const char* what, const RecordingContext& context) {
    std::string error = std::string("navmesh build failed while ") + what;
    if (!context.firstError.empty())
        error += ": " + context.firstError;
    return Failure(std::move(error));
}

// Triangles alone leave a box hollow: its top face and its bottom face are two thin layers, and
// when the box is taller than an agent the floor under it (or its own bottom) reads as walkable
// with room above it. Each voxel column whose centre lies inside a box is filled from the box's
// bottom to its top with unwalkable solid; the top face's walkable span merges with the fill's
// top, so the top stays floor.
bool FillSolids(rcContext& context, rcHeightfield& solid, const NavGeometry& geometry,
                const RecastSettings& settings) {
    return ForEachSolidColumn(geometry, settings, [&](const SolidColumn& c) {
        return rcAddSpan(&context, solid, c.x, c.z, static_cast<unsigned short>(c.spanMin),
                         static_cast<unsigned short>(c.spanMax), RC_NULL_AREA, settings.walkableClimb);
    });
}

// A Detour mesh of the one tile the parameters describe; null when Detour refuses them.
dtNavMesh* PackTile(dtNavMeshCreateParams& params) {
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return nullptr;
    dtNavMesh* detour = dtAllocNavMesh();
    if (detour == nullptr || dtStatusFailed(detour->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(detour);
        return nullptr;
    }
    return detour;
}

}  // namespace

RecastResult BuildTile(const NavGeometry& geometry, const RecastSettings& settings) {
    const NavMeshConfig& config = settings.config;
    const float* verts = &geometry.vertices[0].x;
    const int vertCount = static_cast<int>(geometry.vertices.size());
    const int* tris = reinterpret_cast<const int*>(geometry.indices.data());
    const int triCount = static_cast<int>(geometry.TriangleCount());
    const float bmin[3] = {settings.boundsMin.x, settings.boundsMin.y, settings.boundsMin.z};
    const float bmax[3] = {settings.boundsMax.x, settings.boundsMax.y, settings.boundsMax.z};

    RecordingContext context;
    RecastStages stages;
    std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), RC_NULL_AREA);

    stages.solid = rcAllocHeightfield();
    if (!stages.solid || !rcCreateHeightfield(&context, *stages.solid, settings.width, settings.height, bmin,
                                              bmax, config.cellSize, config.cellHeight))
        return Stage("making the voxel grid", context);
    rcMarkWalkableTriangles(&context, config.agentMaxSlope, verts, vertCount, tris, triCount, areas.data());
    if (!rcRasterizeTriangles(&context, verts, vertCount, tris, areas.data(), triCount, *stages.solid,
                              settings.walkableClimb))
        return Stage("voxelising the triangles", context);
    if (!FillSolids(context, *stages.solid, geometry, settings))
        return Stage("filling the solid boxes", context);

    rcFilterLowHangingWalkableObstacles(&context, settings.walkableClimb, *stages.solid);
    rcFilterLedgeSpans(&context, settings.walkableHeight, settings.walkableClimb, *stages.solid);
    rcFilterWalkableLowHeightSpans(&context, settings.walkableHeight, *stages.solid);

    stages.compact = rcAllocCompactHeightfield();
    if (!stages.compact || !rcBuildCompactHeightfield(&context, settings.walkableHeight,
                                                      settings.walkableClimb, *stages.solid, *stages.compact))
        return Stage("compacting the voxels", context);
    // The voxels stay for the jump-down links, which must not cross anything solid.
    if (!rcErodeWalkableArea(&context, settings.walkableRadius, *stages.compact))
        return Stage("keeping the agent radius off the walls", context);
    if (!rcBuildDistanceField(&context, *stages.compact))
        return Stage("measuring distances to the walls", context);
    if (!rcBuildRegions(&context, *stages.compact, 0, settings.minRegionArea, settings.mergeRegionArea))
        return Stage("splitting the floor into regions", context);

    stages.contours = rcAllocContourSet();
    if (!stages.contours || !rcBuildContours(&context, *stages.compact, config.maxEdgeError,
                                             settings.maxEdgeLength, *stages.contours))
        return Stage("tracing the region borders", context);
    stages.polys = rcAllocPolyMesh();
    if (!stages.polys ||
        !rcBuildPolyMesh(&context, *stages.contours, config.maxVertsPerPolygon, *stages.polys))
        return Stage("making polygons", context);
    stages.detail = rcAllocPolyMeshDetail();
    if (!stages.detail ||
        !rcBuildPolyMeshDetail(&context, *stages.polys, *stages.compact, settings.detailSampleDistance,
                               config.detailSampleMaxError, *stages.detail))
        return Stage("sampling the polygon heights", context);

    rcPolyMesh& pm = *stages.polys;
    if (pm.npolys == 0)
        return {};
    if (pm.nverts > kMaxTileVertices)
        return Failure("NavMeshConfig.cellSize: the mesh has " + std::to_string(pm.nverts) +
                       " vertices, more than one navmesh tile holds; use a larger cell size");
    // Every walkable polygon may be entered by every agent (the query filter's include bit).
    for (int i = 0; i < pm.npolys; ++i)
        pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = stages.detail->meshes;
    params.detailVerts = stages.detail->verts;
    params.detailVertsCount = stages.detail->nverts;
    params.detailTris = stages.detail->tris;
    params.detailTriCount = stages.detail->ntris;
    params.walkableHeight = config.agentHeight;
    params.walkableRadius = config.agentRadius;
    params.walkableClimb = config.agentMaxClimb;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = config.cellSize;
    params.ch = config.cellHeight;
    params.buildBvTree = true;

    // The floor alone first: the jump-down links are found on it, then packed with it.
    dtNavMesh* floor = PackTile(params);
    if (floor == nullptr)
        return Failure("navmesh build failed while packing the tile");
    const JumpLinks links = FindJumpLinks(*floor, *stages.solid, config);
    dtFreeNavMesh(floor);
    params.offMeshConVerts = links.ends.data();
    params.offMeshConRad = links.radii.data();
    params.offMeshConFlags = links.flags.data();
    params.offMeshConAreas = links.areas.data();
    params.offMeshConDir = links.directions.data();
    params.offMeshConUserID = links.ids.data();
    params.offMeshConCount = links.Count();
    dtNavMesh* detour = PackTile(params);
    if (detour == nullptr)
        return Failure("navmesh build failed while packing the tile with its jump links");
    RecastResult result;
    result.detour = detour;
    result.polygonCount = pm.npolys;
    return result;
}

}  // namespace platform::nav_detail
