/*
 * Checks a configuration and a triangle list, turns lengths in scene units into voxel counts and
 * hands both to BuildTile, whose result goes into the finished NavMesh. Build runs Validate before
 * anything else because later steps divide by the cell sizes. A failure leaves through Failure
 * with no mesh and a message, while a success carries a mesh and an empty error.
 * VerticalSpanInside stands apart from that path: it finds where a vertical line runs through a
 * rotated box.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/navigation/detail/RecastBuild.h"

namespace platform {
namespace {

// Beyond this many voxel columns one tile costs more memory than a phone level should need.
constexpr long long kMaxCells = 4096LL * 4096LL;
// Detour's polygons have at most this many corners.
constexpr int kMaxVertsPerPolygon = 6;

// Whole voxels, with a little slack so 0.4 / 0.1 counts as 4 and not 3.
int VoxelsUp(float length, float voxel) {
    // Used for head room and radius, where a started voxel must count in full or the agent would
    // get less room than it asks for: 0.6 / 0.25 is 2.4 and becomes 3.
    return static_cast<int>(std::ceil(length / voxel - 1e-4f));
}
int VoxelsDown(float length, float voxel) {
    // Used for the climb, where rounding up would allow steps above the agent's limit: 0.35 / 0.1
    // is 3.5 and becomes 3.
    return static_cast<int>(std::floor(length / voxel + 1e-4f));
}

NavMeshBuildResult Failure(std::string error) {
    return {nullptr, std::move(error)};
}

}  // namespace

namespace nav_detail {

bool VerticalSpanInside(const NavGeometry::SolidBox& box, float x, float z, float& bottom, float& top) {
    const Quaternion toLocal = glm::inverse(box.rotation);
    const Vector3 origin = math::Rotate(toLocal, Vector3(x, 0, z) - box.center);
    const Vector3 up = math::Rotate(toLocal, math::Up());
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float half = box.halfExtents[axis];
        // The line runs along this pair of faces, so there is no crossing to divide for: it lies
        // between them for its whole length or misses the box. Exactly on a face counts as
        // between.
        if (std::abs(up[axis]) < 1e-6f) {
            if (std::abs(origin[axis]) > half)
                return false;
            continue;
        }
        float a = (-half - origin[axis]) / up[axis];
        float b = (half - origin[axis]) / up[axis];
        // When up points against this axis the far face is met first, so the two crossings change
        // places.
        if (a > b)
            std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
    }
    // A line that only touches an edge or a corner has enter equal to leave and counts as a miss.
    if (!(enter < leave))
        return false;
    bottom = enter;
    top = leave;
    return true;
}

}  // namespace nav_detail

std::string NavMeshBuilder::Validate(const NavMeshConfig& c) {
    struct Check {
        const char* field;
        float value;
        float min;
        bool minIncluded;
    };
    // The order of the rows decides which field is reported when several are bad.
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
        // This has to come before the range test: comparisons with NaN are false, so NaN would
        // pass it.
        if (!std::isfinite(check.value))
            return name + ": must be a finite number";
        if (check.minIncluded ? check.value < check.min : check.value <= check.min)
            return name + (check.minIncluded ? ": must not be negative" : ": must be greater than 0");
    }
    if (c.agentMaxSlope >= 90.0f)
        return "NavMeshConfig.agentMaxSlope: must be less than 90 degrees";
    if (c.maxVertsPerPolygon < 3 || c.maxVertsPerPolygon > kMaxVertsPerPolygon)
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
    for (std::size_t i = 0; i < geometry.indices.size(); ++i) {
        if (geometry.indices[i] >= geometry.vertices.size())
            return Failure("NavGeometry.indices[" + std::to_string(i) + "] (triangle " +
                           std::to_string(i / 3) + "): vertex " + std::to_string(geometry.indices[i]) +
                           " does not exist");
    }

    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->config_ = config;
    // The configuration is already stored, so a mesh made from no geometry still carries it, but
    // no bounds are set.
    if (geometry.Empty())
        return {std::move(mesh), {}};

    nav_detail::RecastSettings rc;
    rc.config = config;
    rc.walkableHeight = VoxelsUp(config.agentHeight, config.cellHeight);
    rc.walkableClimb = VoxelsDown(config.agentMaxClimb, config.cellHeight);
    rc.walkableRadius = VoxelsUp(config.agentRadius, config.cellSize);
    rc.maxEdgeLength = static_cast<int>(config.maxEdgeLength / config.cellSize);
    // Areas become whole cell counts with the fraction dropped. A cell of 0.25 covers 0.0625, so
    // an area of 1 is 16 cells and a merge area of 10 is 160.
    rc.minRegionArea = static_cast<int>(config.minRegionArea / (config.cellSize * config.cellSize));
    rc.mergeRegionArea = static_cast<int>(config.mergeRegionArea / (config.cellSize * config.cellSize));
    rc.detailSampleDistance =
        config.detailSampleDistance < 0.9f * config.cellSize ? 0 : config.detailSampleDistance;
    // The bounds and grid size as Recast works them out (rcCalcBounds, rcCalcGridSize).
    rc.boundsMin = rc.boundsMax = geometry.vertices[0];
    for (const Vector3& v : geometry.vertices) {
        rc.boundsMin = glm::min(rc.boundsMin, v);
        rc.boundsMax = glm::max(rc.boundsMax, v);
    }
    // A flat floor has no height; give the voxel columns room for an agent above it.
    rc.boundsMax.y += config.agentHeight;
    // The stored bounds include the head room added above, so they reach agentHeight higher than
    // the geometry.
    mesh->boundsMin_ = rc.boundsMin;
    mesh->boundsMax_ = rc.boundsMax;

    // The count is multiplied as double and checked before the casts to int below. With cells of
    // 0.25, a level 1100 units square needs 4400 x 4400 = 19,360,000 cells, over the limit of
    // 16,777,216.
    const double columns = std::ceil((rc.boundsMax.x - rc.boundsMin.x) / config.cellSize);
    const double rows = std::ceil((rc.boundsMax.z - rc.boundsMin.z) / config.cellSize);
    if (columns * rows > static_cast<double>(kMaxCells))
        return Failure("NavMeshConfig.cellSize: the geometry spans " +
                       std::to_string(static_cast<long long>(columns)) + " x " +
                       std::to_string(static_cast<long long>(rows)) +
                       " cells, more than one navmesh tile holds; use a larger cell size");
    // Rounds to the nearest cell where the check rounded up, so the grid is no larger than what
    // was checked: a span of 40.4 cells gives 40 here and 41 there.
    rc.width = static_cast<int>((rc.boundsMax.x - rc.boundsMin.x) / config.cellSize + 0.5f);
    rc.height = static_cast<int>((rc.boundsMax.z - rc.boundsMin.z) / config.cellSize + 0.5f);

    nav_detail::RecastResult tile = nav_detail::BuildTile(geometry, rc);
    if (!tile.error.empty())
        return Failure(std::move(tile.error));
    mesh->detour_ = tile.detour;
    mesh->polygonCount_ = tile.polygonCount;
    return {std::move(mesh), {}};
}

}  // namespace platform
