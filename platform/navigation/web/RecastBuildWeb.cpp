// The Recast stages in the web build: run by the web navigation module (NavigationModule.js).
//
// The module's bindings have no way to add a voxel span by hand, which the solid boxes need.
// Each filled column goes in instead as one small upright triangle inside the column, whose
// heights lie half a voxel inside the span wanted: Recast's rasteriser rounds them out to the
// very same voxels (down at the bottom, up at the top) and adds the span the same way, merged
// with what the column holds, so the heightfield is the one the desktop fills.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "DetourNavMesh.h"
#include "Recast.h"
#include "platform/navigation/detail/JumpLinks.h"
#include "platform/navigation/detail/RecastBuild.h"

extern "C" {
int skyhand_nav_build(const float* verts, int vertCount, const int* tris, int triCount, const float* settings,
                      unsigned char** tile, int* size, int* counts, int* build);
int skyhand_nav_build_voxels(int build, int** counts, int** spans);
int skyhand_nav_build_finish(int build, int count, const float* verts, const float* radii,
                             const unsigned short* flags, const unsigned char* areas,
                             const unsigned char* directions, const unsigned int* ids, unsigned char** tile,
                             int* size);
void skyhand_nav_build_abandon(int build);

// The tiles and voxel lists the module's side hands back live in this side's memory, freed here
// with std::free. Exported by name, so the link keeps this side's allocator for them whatever
// else the program links (the C library's malloc is exported only when something asks for it).
EMSCRIPTEN_KEEPALIVE void* skyhand_nav_allocate(std::size_t bytes) {
    return std::malloc(bytes);
}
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

// Detour's bounding-volume tree over a tile's polygons, as the desktop makes it. Detour sorts the
// polygons along an axis at each split with the C library's qsort: glibc's keeps polygons of equal
// bounds in their order, the web's C library does not, so the module's tree orders some of them
// otherwise. Lookups then meet equally near polygons in another order, and a bake would differ. The
// tree is made again here from its own leaves (each polygon's bounds), splitting as Detour does
// with an order-keeping sort.
struct BoundsItem {
    unsigned short bmin[3];
    unsigned short bmax[3];
    int i;
};

void Subdivide(std::vector<BoundsItem>& items, int imin, int imax, int& next, dtBVNode* nodes) {
    const int count = imax - imin;
    dtBVNode& node = nodes[next++];
    const int first = next - 1;
    if (count == 1) {
        std::copy_n(items[static_cast<std::size_t>(imin)].bmin, 3, node.bmin);
        std::copy_n(items[static_cast<std::size_t>(imin)].bmax, 3, node.bmax);
        node.i = items[static_cast<std::size_t>(imin)].i;
        return;
    }
    std::copy_n(items[static_cast<std::size_t>(imin)].bmin, 3, node.bmin);
    std::copy_n(items[static_cast<std::size_t>(imin)].bmax, 3, node.bmax);
    for (int k = imin + 1; k < imax; ++k) {
        for (int a = 0; a < 3; ++a) {
            node.bmin[a] = std::min(node.bmin[a], items[static_cast<std::size_t>(k)].bmin[a]);
            node.bmax[a] = std::max(node.bmax[a], items[static_cast<std::size_t>(k)].bmax[a]);
        }
    }
    // The longest side; ties go to the first axis, as in Detour.
    int axis = 0;
    int longest = node.bmax[0] - node.bmin[0];
    if (node.bmax[1] - node.bmin[1] > longest) {
        axis = 1;
        longest = node.bmax[1] - node.bmin[1];
    }
    if (node.bmax[2] - node.bmin[2] > longest)
        axis = 2;
    std::stable_sort(
        items.begin() + imin, items.begin() + imax,
        [axis](const BoundsItem& a, const BoundsItem& b) { return a.bmin[axis] < b.bmin[axis]; });
    const int split = imin + count / 2;
    Subdivide(items, imin, split, next, nodes);
    Subdivide(items, split, imax, next, nodes);
    node.i = first - next;  // the escape: minus the nodes under this one, itself included
}

void RebuildBoundsTree(unsigned char* tile, int size) {
    if (size < static_cast<int>(sizeof(dtMeshHeader)))
        return;
    dtMeshHeader header;
    std::memcpy(&header, tile, sizeof header);
    const auto align = [](std::size_t n) { return (n + 3) & ~std::size_t(3); };
    const std::size_t treeAt = align(sizeof(dtMeshHeader)) + align(12 * std::size_t(header.vertCount)) +
                               align(sizeof(dtPoly) * std::size_t(header.polyCount)) +
                               align(sizeof(dtLink) * std::size_t(header.maxLinkCount)) +
                               align(sizeof(dtPolyDetail) * std::size_t(header.detailMeshCount)) +
                               align(12 * std::size_t(header.detailVertCount)) +
                               align(4 * std::size_t(header.detailTriCount));
    // Detour makes room for twice the ground polygons (the off-mesh connections come after them
    // and have no bounds in the tree) and fills one node fewer.
    const std::size_t polygons = std::size_t(std::max(header.bvNodeCount, 0)) / 2;
    const std::size_t nodes = 2 * polygons - 1;
    if (polygons == 0 || treeAt + nodes * sizeof(dtBVNode) > std::size_t(size))
        return;
    std::vector<dtBVNode> tree(nodes);
    std::memcpy(tree.data(), tile + treeAt, nodes * sizeof(dtBVNode));
    // The leaves, in polygon order: Detour starts from the polygons in that order.
    std::vector<BoundsItem> items;
    for (const dtBVNode& n : tree) {
        if (n.i >= 0) {
            BoundsItem item{};
            std::copy_n(n.bmin, 3, item.bmin);
            std::copy_n(n.bmax, 3, item.bmax);
            item.i = n.i;
            items.push_back(item);
        }
    }
    std::sort(items.begin(), items.end(), [](const BoundsItem& a, const BoundsItem& b) { return a.i < b.i; });
    int next = 0;
    std::vector<dtBVNode> rebuilt(nodes);
    Subdivide(items, 0, static_cast<int>(items.size()), next, rebuilt.data());
    if (static_cast<std::size_t>(next) == nodes)
        std::memcpy(tile + treeAt, rebuilt.data(), nodes * sizeof(dtBVNode));
}

// A mesh of a packed tile made in this side's memory by the module; null when Detour refuses it.
dtNavMesh* Load(unsigned char* tile, int size) {
    RebuildBoundsTree(tile, size);
    dtNavMesh* detour = dtAllocNavMesh();
    if (dtStatusFailed(detour->init(tile, size, DT_TILE_FREE_DATA))) {
        std::free(tile);
        dtFreeNavMesh(detour);
        return nullptr;
    }
    return detour;
}

// This side's copy of a kept build's solid voxels.
struct Voxels {
    rcHeightfield field;
    std::vector<rcSpan> spans;
    std::vector<rcSpan*> heads;
};

void CopyVoxels(int build, const RecastSettings& settings, Voxels& voxels) {
    int* counts = nullptr;
    int* words = nullptr;
    const int total = skyhand_nav_build_voxels(build, &counts, &words);
    const int columns = settings.width * settings.height;
    voxels.spans.resize(static_cast<std::size_t>(total));
    voxels.heads.assign(static_cast<std::size_t>(columns), nullptr);
    int n = 0;
    for (int c = 0; c < columns; ++c) {
        rcSpan* previous = nullptr;
        for (int k = 0; k < counts[c]; ++k, ++n) {
            rcSpan& span = voxels.spans[static_cast<std::size_t>(n)];
            span.smin = static_cast<unsigned int>(words[3 * n]);
            span.smax = static_cast<unsigned int>(words[3 * n + 1]);
            span.area = static_cast<unsigned int>(words[3 * n + 2]);
            span.next = nullptr;
            (previous ? previous->next : voxels.heads[static_cast<std::size_t>(c)]) = &span;
            previous = &span;
        }
    }
    std::free(counts);
    std::free(words);
    rcHeightfield& f = voxels.field;
    f.width = settings.width;
    f.height = settings.height;
    for (int i = 0; i < 3; ++i) {
        f.bmin[i] = settings.boundsMin[i];
        f.bmax[i] = settings.boundsMax[i];
    }
    f.cs = settings.config.cellSize;
    f.ch = settings.config.cellHeight;
    f.spans = voxels.heads.data();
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
                             static_cast<float>(kWalkFlag)};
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

    // The floor alone first: the jump-down links are found on it, then packed with it.
    dtNavMesh* floor = Load(tile, size);
    if (!floor) {
        skyhand_nav_build_abandon(build);
        return Failure("navmesh build failed while packing the tile");
    }
    Voxels voxels;
    CopyVoxels(build, settings, voxels);
    const JumpLinks links = FindJumpLinks(*floor, voxels.field, config);
    dtFreeNavMesh(floor);
    tile = nullptr;
    size = 0;
    if (skyhand_nav_build_finish(build, links.Count(), links.ends.data(), links.radii.data(),
                                 links.flags.data(), links.areas.data(), links.directions.data(),
                                 links.ids.data(), &tile, &size))
        return Failure("navmesh build failed while packing the tile with its jump links");
    dtNavMesh* detour = Load(tile, size);
    if (!detour)
        return Failure("navmesh build failed while loading the tile");
    RecastResult result;
    result.detour = detour;
    result.polygonCount = counts[0];
    return result;
}

}  // namespace platform::nav_detail
