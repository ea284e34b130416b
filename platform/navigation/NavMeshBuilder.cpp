/*
 * Turns triangles and solid boxes into a single Detour tile. Build first rejects bad settings and
 * geometry, then converts lengths to voxels and runs the Recast stages in a fixed order, each
 * reading what the one before it left in RecastStages. FillSolids adds the boxes after the
 * triangles are voxelised and before floor is filtered, so the filters see them as solid. The
 * finished polygons are packed into a buffer that the Detour mesh takes over. A failing stage ends
 * the build with a message that includes Recast's first error, while input without floor gives an
 * empty mesh.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "Recast.h"

namespace platform {
namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are handed to Recast as packed floats");
static_assert(sizeof(std::uint32_t) == sizeof(int), "indices are handed to Recast as ints");

// Beyond this many voxel columns one tile costs more memory than a phone level should need.
constexpr long long kMaxCells = 4096LL * 4096LL;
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
    // The pointers start as null and Recast's free functions accept null, so a build may return
    // after any stage and the destructor frees what exists.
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

// Whole voxels, with a little slack so 0.4 / 0.1 counts as 4 and not 3.
int VoxelsUp(float length, float voxel) {
    // Rounds up for sizes that must be fully covered: a radius of 0.6 with 0.25 voxels is 2.4, so
    // 3 voxels.
    return static_cast<int>(std::ceil(length / voxel - 1e-4f));
}
// Rounds down for limits that must not be exceeded: a climb of 0.35 with 0.1 voxels is 3.5, so 3
// voxels.
int VoxelsDown(float length, float voxel) {
    return static_cast<int>(std::floor(length / voxel + 1e-4f));
}

NavMeshBuildResult Failure(std::string error) {
    return {nullptr, std::move(error)};
}

std::string Stage(const char* what, const RecordingContext& context) {
    std::string error = std::string("navmesh build failed while ") + what;
    if (!context.firstError.empty())
        error += ": " + context.firstError;
    return error;
}

// The part of the vertical line through (x, z) that lies inside the box, as world heights.
bool VerticalSpanInside(const NavGeometry::SolidBox& box, float x, float z, float& bottom, float& top) {
    // Clips the line against the box's three pairs of faces in the box's own frame. The line
    // starts at world height 0 and rotation keeps lengths, so distance along it is world height.
    // An unrotated box centred at height 1 with half height 1 has origin.y = -1 and up.y = 1,
    // which gives a = 0 and b = 2, the box's bottom and top.
    const Quaternion toLocal = glm::inverse(box.rotation);
    const Vector3 origin = math::Rotate(toLocal, Vector3(x, 0, z) - box.center);
    const Vector3 up = math::Rotate(toLocal, math::Up());
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float half = box.halfExtents[axis];
        // The line runs parallel to this pair of faces, so dividing would blow up. It either lies
        // between them at every height or misses the box.
        if (std::abs(up[axis]) < 1e-6f) {
            if (std::abs(origin[axis]) > half)
                return false;
            continue;
        }
        float a = (-half - origin[axis]) / up[axis];
        float b = (half - origin[axis]) / up[axis];
        if (a > b)
            std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
    }
    // Also drops a line that merely touches an edge or corner, where the span has no height.
    if (!(enter < leave))
        return false;
    bottom = enter;
    top = leave;
    return true;
}

// Triangles alone leave a box hollow: its top face and its bottom face are two thin layers, and
// when the box is taller than an agent the floor under it (or its own bottom) reads as walkable
// with room above it. Each voxel column whose centre lies inside a box is filled from the box's
// bottom to its top with unwalkable solid; the top face's walkable span merges with the fill's
// top, so the top stays floor.
bool FillSolids(rcContext& context, rcHeightfield& solid, const NavGeometry& geometry, int mergeThreshold) {
    const float cs = solid.cs;
    const float ch = solid.ch;
    for (const NavGeometry::SolidBox& box : geometry.solids) {
        Vector3 lo(std::numeric_limits<float>::infinity());
        Vector3 hi(-std::numeric_limits<float>::infinity());
        // The three bits of i choose the signs of a corner: i = 5 is +x, -y, +z. Together the
        // eight corners give the world bounds of a rotated box.
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner((i & 1) ? box.halfExtents.x : -box.halfExtents.x,
                                 (i & 2) ? box.halfExtents.y : -box.halfExtents.y,
                                 (i & 4) ? box.halfExtents.z : -box.halfExtents.z);
            const Vector3 p = box.center + math::Rotate(box.rotation, corner);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // The grid is sized from the triangle vertices alone, so a box may reach past it and its
        // cell range is cut to the grid. A box wholly outside gets a first cell beyond its last,
        // and the loops do nothing.
        const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - solid.bmin[0]) / cs)));
        const int x1 = std::min(solid.width - 1, static_cast<int>(std::floor((hi.x - solid.bmin[0]) / cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - solid.bmin[2]) / cs)));
        const int z1 = std::min(solid.height - 1, static_cast<int>(std::floor((hi.z - solid.bmin[2]) / cs)));
        for (int iz = z0; iz <= z1; ++iz) {
            for (int ix = x0; ix <= x1; ++ix) {
                const float x = solid.bmin[0] + (static_cast<float>(ix) + 0.5f) * cs;
                const float z = solid.bmin[2] + (static_cast<float>(iz) + 0.5f) * cs;
                float bottom = 0, top = 0;
                if (!VerticalSpanInside(box, x, z, bottom, top))
                    continue;
                // Rounded as Recast rounds a rasterised triangle, so the fill's top meets the top face's.
                const int spanMin = std::clamp(static_cast<int>(std::floor((bottom - solid.bmin[1]) / ch)), 0,
                                               RC_SPAN_MAX_HEIGHT);
                const int spanMax = std::clamp(static_cast<int>(std::ceil((top - solid.bmin[1]) / ch)),
                                               spanMin + 1, RC_SPAN_MAX_HEIGHT);
                // Without this, a box wholly below the grid would be clamped to voxels 0 to 1 and
                // leave a false solid layer at the bottom.
                if (top < solid.bmin[1])
                    continue;
                // Where two merging spans have tops within mergeThreshold voxels, Recast keeps the
                // higher area id. RC_NULL_AREA is the lowest, so the fill does not erase the
                // walkable mark of the box's top face.
                if (!rcAddSpan(&context, solid, ix, iz, static_cast<unsigned short>(spanMin),
                               static_cast<unsigned short>(spanMax), RC_NULL_AREA, mergeThreshold))
                    return false;
            }
        }
    }
    return true;
}

}  // namespace

std::string NavMeshBuilder::Validate(const NavMeshConfig& c) {
    struct Check {
        const char* field;
        float value;
        float min;
        bool minIncluded;
    };
    const Check checks[] = {
        {"cellSize", c.cellSize, 0, false},
        {"cellHeight", c.cellHeight, 0, false},
        {"agentRadius", c.agentRadius, 0, true},
        {"agentHeight", c.agentHeight, 0, false},
        {"agentMaxClimb", c.agentMaxClimb, 0, true},
        {"agentMaxSlope", c.agentMaxSlope, 0, true},
        {"minRegionArea", c.minRegionArea, 0, true},
        {"mergeRegionArea", c.mergeRegionArea, 0, true},
        {"maxEdgeLength", c.maxEdgeLength, 0, true},
        {"maxEdgeError", c.maxEdgeError, 0, true},
        {"detailSampleDistance", c.detailSampleDistance, 0, true},
        {"detailSampleMaxError", c.detailSampleMaxError, 0, true},
    };
    for (const Check& check : checks) {
        const std::string name = std::string("NavMeshConfig.") + check.field;
        // Has to come before the range test, because NaN compares false with everything and would
        // pass it.
        if (!std::isfinite(check.value))
            return name + ": must be a finite number";
        if (check.minIncluded ? check.value < check.min : check.value <= check.min)
            return name + (check.minIncluded ? ": must not be negative" : ": must be greater than 0");
    }
    if (c.agentMaxSlope >= 90.0f)
        return "NavMeshConfig.agentMaxSlope: must be less than 90 degrees";
    // The upper limit is Detour's constant, but the message spells out 6, so the two have to
    // change together.
    if (c.maxVertsPerPolygon < 3 || c.maxVertsPerPolygon > DT_VERTS_PER_POLYGON)
        return "NavMeshConfig.maxVertsPerPolygon: must be from 3 to 6";
    return {};
}

NavMeshBuildResult NavMeshBuilder::Build(const NavGeometry& geometry, const NavMeshConfig& config) {
    if (std::string error = Validate(config); !error.empty())
        return Failure(std::move(error));
    if (geometry.indices.size() % 3 != 0)
        return Failure("NavGeometry.indices: " + std::to_string(geometry.indices.size()) +
                       " indices do not make whole triangles");
    for (std::size_t i = 0; i < geometry.vertices.size(); ++i) {
        if (!math::IsFinite(geometry.vertices[i]))
            return Failure("NavGeometry.vertices[" + std::to_string(i) + "]: not a finite point");
    }
    // Recast reads vertices by these indices without a range check. With 4 vertices, a 4 at
    // position 7 is reported as triangle 7 / 3 = 2.
    for (std::size_t i = 0; i < geometry.indices.size(); ++i) {
        if (geometry.indices[i] >= geometry.vertices.size())
            return Failure("NavGeometry.indices[" + std::to_string(i) + "] (triangle " +
                           std::to_string(i / 3) + "): vertex " + std::to_string(geometry.indices[i]) +
                           " does not exist");
    }

    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->config_ = config;
    // The empty mesh carries the configuration, but its bounds stay zero.
    if (geometry.Empty())
        return {std::move(mesh), {}};

    const float* verts = &geometry.vertices[0].x;
    const int vertCount = static_cast<int>(geometry.vertices.size());
    const int* tris = reinterpret_cast<const int*>(geometry.indices.data());
    const int triCount = static_cast<int>(geometry.TriangleCount());

    rcConfig rc{};
    rc.cs = config.cellSize;
    rc.ch = config.cellHeight;
    rc.walkableSlopeAngle = config.agentMaxSlope;
    // Height and radius round up and climb rounds down, so rounding takes floor away rather than
    // adding it. The defaults give 20 voxels of height, 4 of climb and 2 of radius.
    rc.walkableHeight = VoxelsUp(config.agentHeight, config.cellHeight);
    rc.walkableClimb = VoxelsDown(config.agentMaxClimb, config.cellHeight);
    rc.walkableRadius = VoxelsUp(config.agentRadius, config.cellSize);
    rc.maxEdgeLen = static_cast<int>(config.maxEdgeLength / config.cellSize);
    rc.maxSimplificationError = config.maxEdgeError;
    // Areas become cell counts: with 0.25 cells, one square unit is 1 / 0.0625 = 16 cells, so the
    // default merge area of 10 is 160.
    rc.minRegionArea = static_cast<int>(config.minRegionArea / (config.cellSize * config.cellSize));
    rc.mergeRegionArea = static_cast<int>(config.mergeRegionArea / (config.cellSize * config.cellSize));
    rc.maxVertsPerPoly = config.maxVertsPerPolygon;
    // A spacing well under one cell gains nothing from the voxels, so it turns sampling off: with
    // 0.25 cells the limit is 0.225, and 0.2 becomes 0.
    rc.detailSampleDist =
        config.detailSampleDistance < 0.9f * config.cellSize ? 0 : config.detailSampleDistance;
    rc.detailSampleMaxError = config.detailSampleMaxError;
    rcCalcBounds(verts, vertCount, rc.bmin, rc.bmax);
    // A flat floor has no height; give the voxel columns room for an agent above it.
    rc.bmax[1] += config.agentHeight;
    // Taken after the head room was added, so the upper bound lies agentHeight above the highest
    // vertex.
    mesh->boundsMin_ = Vector3(rc.bmin[0], rc.bmin[1], rc.bmin[2]);
    mesh->boundsMax_ = Vector3(rc.bmax[0], rc.bmax[1], rc.bmax[2]);

    // Counted in double so the product cannot overflow an int, and before the grid is allocated.
    // With 0.25 cells, 1024 x 1024 units is 4096 x 4096 cells and just fits; 1025 x 1024 gives
    // 4100 columns and is refused.
    const double columns = std::ceil((rc.bmax[0] - rc.bmin[0]) / rc.cs);
    const double rows = std::ceil((rc.bmax[2] - rc.bmin[2]) / rc.cs);
    if (columns * rows > static_cast<double>(kMaxCells))
        return Failure("NavMeshConfig.cellSize: the geometry spans " +
                       std::to_string(static_cast<long long>(columns)) + " x " +
                       std::to_string(static_cast<long long>(rows)) +
                       " cells, more than one navmesh tile holds; use a larger cell size");
    rcCalcGridSize(rc.bmin, rc.bmax, rc.cs, &rc.width, &rc.height);

    RecordingContext context;
    RecastStages stages;
    // Recast only marks triangles that pass the slope test, so the rest must start as
    // RC_NULL_AREA. The test uses the upward part of the normal, so a floor triangle wound to face
    // down is not floor.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), RC_NULL_AREA);

    stages.solid = rcAllocHeightfield();
    if (!stages.solid ||
        !rcCreateHeightfield(&context, *stages.solid, rc.width, rc.height, rc.bmin, rc.bmax, rc.cs, rc.ch))
        return Failure(Stage("making the voxel grid", context));
    rcMarkWalkableTriangles(&context, rc.walkableSlopeAngle, verts, vertCount, tris, triCount, areas.data());
    if (!rcRasterizeTriangles(&context, verts, vertCount, tris, areas.data(), triCount, *stages.solid,
                              rc.walkableClimb))
        return Failure(Stage("voxelising the triangles", context));
    if (!FillSolids(context, *stages.solid, geometry, rc.walkableClimb))
        return Failure(Stage("filling the solid boxes", context));

    // The order matters. The first filter makes low obstacles walkable again and would undo the
    // ledge filter if it ran after it; the last one removes floor without enough head room.
    rcFilterLowHangingWalkableObstacles(&context, rc.walkableClimb, *stages.solid);
    rcFilterLedgeSpans(&context, rc.walkableHeight, rc.walkableClimb, *stages.solid);
    rcFilterWalkableLowHeightSpans(&context, rc.walkableHeight, *stages.solid);

    stages.compact = rcAllocCompactHeightfield();
    if (!stages.compact || !rcBuildCompactHeightfield(&context, rc.walkableHeight, rc.walkableClimb,
                                                      *stages.solid, *stages.compact))
        return Failure(Stage("compacting the voxels", context));
    // The compact form replaces the voxel grid, so its memory is released early. The pointer is
    // cleared to keep the destructor from freeing it twice.
    rcFreeHeightField(stages.solid);
    stages.solid = nullptr;
    // Erosion comes before the distances and regions, so these are made from floor where the
    // agent's centre can stand. rcBuildRegions in turn needs the distance field.
    if (!rcErodeWalkableArea(&context, rc.walkableRadius, *stages.compact))
        return Failure(Stage("keeping the agent radius off the walls", context));
    if (!rcBuildDistanceField(&context, *stages.compact))
        return Failure(Stage("measuring distances to the walls", context));
    // The border size is 0 because a single tile has no neighbours to join.
    if (!rcBuildRegions(&context, *stages.compact, 0, rc.minRegionArea, rc.mergeRegionArea))
        return Failure(Stage("splitting the floor into regions", context));

    stages.contours = rcAllocContourSet();
    if (!stages.contours || !rcBuildContours(&context, *stages.compact, rc.maxSimplificationError,
                                             rc.maxEdgeLen, *stages.contours))
        return Failure(Stage("tracing the region borders", context));
    stages.polys = rcAllocPolyMesh();
    if (!stages.polys || !rcBuildPolyMesh(&context, *stages.contours, rc.maxVertsPerPoly, *stages.polys))
        return Failure(Stage("making polygons", context));
    stages.detail = rcAllocPolyMeshDetail();
    if (!stages.detail ||
        !rcBuildPolyMeshDetail(&context, *stages.polys, *stages.compact, rc.detailSampleDist,
                               rc.detailSampleMaxError, *stages.detail))
        return Failure(Stage("sampling the polygon heights", context));

    rcPolyMesh& pm = *stages.polys;
    // dtCreateNavMeshData refuses a tile without polygons, so floorless input has to leave here to
    // count as an empty mesh and not as a failure.
    if (pm.npolys == 0)
        return {std::move(mesh), {}};
    if (pm.nverts > kMaxTileVertices)
        return Failure("NavMeshConfig.cellSize: the mesh has " + std::to_string(pm.nverts) +
                       " vertices, more than one navmesh tile holds; use a larger cell size");
    // Every walkable polygon may be entered by every agent (the query filter's include bit).
    for (int i = 0; i < pm.npolys; ++i)
        pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    // The params only point into the Recast meshes, so stages must outlive dtCreateNavMeshData,
    // which copies everything into a new buffer.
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
    // These agent sizes are in scene units, unlike the voxel counts in rc. The vertices stay in
    // voxels, and bmin, cs and ch turn them back into positions.
    params.walkableHeight = config.agentHeight;
    params.walkableRadius = config.agentRadius;
    params.walkableClimb = config.agentMaxClimb;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = rc.cs;
    params.ch = rc.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return Failure("navmesh build failed while packing the tile");
    dtNavMesh* detour = dtAllocNavMesh();
    if (!detour) {
        dtFree(data);
        return Failure("navmesh build failed: out of memory");
    }
    // On success DT_TILE_FREE_DATA passes the buffer to the Detour mesh, which frees it when the
    // NavMesh is destroyed. Until then it belongs to this function, so the failure paths free it
    // themselves.
    if (dtStatusFailed(detour->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(detour);
        return Failure("navmesh build failed while loading the tile");
    }
    mesh->detour_ = detour;
    mesh->polygonCount_ = pm.npolys;
    return {std::move(mesh), {}};
}

}  // namespace platform
