#include "platform/navigation/NavTileCheck.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "DetourNavMesh.h"

namespace platform {
namespace {

// Detour's values for its packed tiles (navmesh data version 7), spelt out here because the web
// build's stand-in for Detour's header declares only the layouts.
constexpr int kTileMagic = 'D' << 24 | 'N' << 16 | 'A' << 8 | 'V';
constexpr int kTileVersion = 7;
constexpr unsigned short kExternalLink = 0x8000;  // a neighbour in another tile
constexpr int kOuterEdgeFlag = 0x01;              // a detail triangle edge on the polygon's border

constexpr std::uint64_t Align4(std::uint64_t bytes) {
    return (bytes + 3) & ~std::uint64_t{3};
}

// Far beyond any level of this game; a coordinate past it is damage (and would overflow the
// integer grids the crowd and the queries compute from positions).
constexpr float kMaxCoordinate = 1.0e6f;
// The least width and depth of a tile, and how far outside its bounds a vertex may lie (a built
// tile's bounds hold every vertex; Detour finds polygons by the bounds).
constexpr float kLeastSpan = 0.01f;
constexpr float kBoundsSlack = 0.01f;

bool Finite(const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i]) || std::fabs(values[i]) > kMaxCoordinate)
            return false;
    }
    return true;
}

std::string Of(const char* what, long long index, long long count) {
    return std::string(what) + " " + std::to_string(index) + " of " + std::to_string(count);
}

// The tile's tables, laid out as Detour lays them out after the header.
struct Tables {
    const dtMeshHeader* header;
    const float* verts;
    const dtPoly* polys;
    const dtPolyDetail* detailMeshes;
    const float* detailVerts;
    const unsigned char* detailTris;
    const dtBVNode* bvTree;
    const dtOffMeshConnection* offMeshCons;
};

std::optional<std::string> HeaderProblem(const dtMeshHeader& h) {
    if (h.magic != kTileMagic)
        return "not Detour tile data";
    if (h.version != kTileVersion)
        return "Detour tile data of version " + std::to_string(h.version) + ", not " +
               std::to_string(kTileVersion);
    if (h.x != 0 || h.y != 0 || h.layer != 0)
        return "a tile of another place in a tiled mesh";
    const struct {
        const char* name;
        int value;
        int least;
    } counts[] = {{"polygon count", h.polyCount, 1},
                  {"vertex count", h.vertCount, 1},
                  {"link count", h.maxLinkCount, 1},
                  {"detail mesh count", h.detailMeshCount, 0},
                  {"detail vertex count", h.detailVertCount, 0},
                  {"detail triangle count", h.detailTriCount, 0},
                  {"bounding volume count", h.bvNodeCount, 0},
                  {"off-mesh link count", h.offMeshConCount, 0},
                  {"first off-mesh polygon", h.offMeshBase, 0}};
    for (const auto& c : counts) {
        if (c.value < c.least)
            return std::string(c.name) + " " + std::to_string(c.value);
    }
    // Polygon vertices are 16-bit indices; Detour's builder never makes more.
    if (h.vertCount > 0xffff || h.polyCount > 0xffff)
        return "more polygons or vertices than a tile can index";
    if (static_cast<long long>(h.offMeshBase) + h.offMeshConCount != h.polyCount)
        return "its off-mesh links do not end its polygons";
    if (h.detailMeshCount != h.offMeshBase)
        return std::to_string(h.detailMeshCount) + " detail meshes for " + std::to_string(h.offMeshBase) +
               " ground polygons";
    const float agent[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb};
    if (!Finite(agent, 3) || h.walkableHeight < 0 || h.walkableRadius < 0 || h.walkableClimb < 0)
        return "agent sizes out of range";
    if (!Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !(h.bmin[0] < h.bmax[0]) || !(h.bmin[1] <= h.bmax[1]) ||
        !(h.bmin[2] < h.bmax[2]))
        return "bounds out of range";
    // Detour lays its grid of tiles out from these bounds and walks a query's box across it cell
    // by cell: bounds a hair across would have a nearest-point query walk billions of cells.
    if (!(h.bmax[0] - h.bmin[0] >= kLeastSpan) || !(h.bmax[2] - h.bmin[2] >= kLeastSpan))
        return "bounds too small to hold a floor";
    // The bounding-volume tree stores positions as 16-bit multiples of 1/factor.
    if (!std::isfinite(h.bvQuantFactor) || !(h.bvQuantFactor > 0))
        return "bounding volume scale out of range";
    for (int axis = 0; axis < 3; ++axis) {
        // Detour rounds a query box up by one step past the far bound.
        if (!(h.bvQuantFactor * (h.bmax[axis] - h.bmin[axis]) <= 65534.0f))
            return "bounding volume scale out of range";
    }
    return std::nullopt;
}

// Detour walks from polygon to polygon across shared edges (a ray, a corridor) until it leaves
// the mesh, trusting that each step moves on: a polygon that is not convex, or a neighbour that
// does not share the edge back, can send it round in a circle for ever. A built mesh has convex
// ground polygons all wound one way, and neighbours that share an edge name each other.
std::optional<std::string> ShapeProblem(const Tables& t) {
    const dtMeshHeader& h = *t.header;
    const auto corner = [&](const dtPoly& p, int k) { return &t.verts[p.verts[k % p.vertCount] * 3]; };
    for (int i = 0; i < h.offMeshBase; ++i) {
        const dtPoly& p = t.polys[i];
        for (int k = 0; k < p.vertCount; ++k) {
            const float* a = corner(p, k);
            const float* b = corner(p, k + 1);
            const float* c = corner(p, k + 2);
            // Seen from above, each turn goes the way the builder winds polygons, or straight on.
            const double turn =
                (double(b[0]) - a[0]) * (double(c[2]) - a[2]) - (double(c[0]) - a[0]) * (double(b[2]) - a[2]);
            if (turn > 0)
                return Of("polygon", i, h.polyCount) + " is not convex";
            const unsigned short nei = p.neis[k];
            if (nei == 0 || (nei & kExternalLink) != 0)
                continue;
            const dtPoly& q = t.polys[nei - 1];
            bool back = false;
            for (int m = 0; m < q.vertCount && !back; ++m)
                back = q.neis[m] == i + 1 && q.verts[m] == p.verts[(k + 1) % p.vertCount] &&
                       q.verts[(m + 1) % q.vertCount] == p.verts[k];
            if (!back)
                return Of("polygon", i, h.polyCount) + " and its neighbour " + std::to_string(nei - 1) +
                       " do not share the edge between them";
        }
    }
    return std::nullopt;
}

std::optional<std::string> PolygonProblem(const Tables& t) {
    const dtMeshHeader& h = *t.header;
    if (!Finite(t.verts, h.vertCount * 3))
        return "a vertex out of range";
    for (int i = 0; i < h.vertCount; ++i) {
        const float* v = &t.verts[i * 3];
        for (const int axis : {0, 2}) {
            if (v[axis] < h.bmin[axis] - kBoundsSlack || v[axis] > h.bmax[axis] + kBoundsSlack)
                return Of("vertex", i, h.vertCount) + " lies outside the tile's bounds";
        }
    }
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = t.polys[i];
        const bool offMesh = i >= h.offMeshBase;
        const unsigned char wantedType = offMesh ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND;
        if (p.getType() != wantedType)
            return Of("the kind of polygon", i, h.polyCount);
        if (offMesh ? p.vertCount != 2 : (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON))
            return Of("the corner count of polygon", i, h.polyCount);
        for (int k = 0; k < p.vertCount; ++k) {
            if (p.verts[k] >= h.vertCount)
                return "polygon " + std::to_string(i) + " uses " + Of("vertex", p.verts[k], h.vertCount);
            const unsigned short nei = p.neis[k];
            if ((nei & kExternalLink) == 0 && nei > h.offMeshBase)
                return "polygon " + std::to_string(i) + " borders " + Of("polygon", nei - 1, h.offMeshBase);
        }
    }
    return ShapeProblem(t);
}

std::optional<std::string> DetailProblem(const Tables& t) {
    const dtMeshHeader& h = *t.header;
    if (!Finite(t.detailVerts, h.detailVertCount * 3))
        return "a detail vertex out of range";
    for (int i = 0; i < h.detailMeshCount; ++i) {
        const dtPolyDetail& d = t.detailMeshes[i];
        if (static_cast<std::uint64_t>(d.vertBase) + d.vertCount >
                static_cast<std::uint64_t>(h.detailVertCount) ||
            static_cast<std::uint64_t>(d.triBase) + d.triCount > static_cast<std::uint64_t>(h.detailTriCount))
            return Of("the detail mesh of polygon", i, h.polyCount) + " leaves its tables";
        const int corners = t.polys[i].vertCount + d.vertCount;
        // Detour finds the nearest point of a polygon on its detail triangles' outer edges and
        // takes one to be there: a polygon without one would send it through a null pointer.
        bool outerEdge = false;
        for (unsigned int k = 0; k < d.triCount; ++k) {
            const unsigned char* tri = &t.detailTris[(d.triBase + k) * 4];
            for (int c = 0; c < 3; ++c) {
                if (tri[c] >= corners)
                    return Of("a detail triangle of polygon", i, h.polyCount) + " uses a missing corner";
                if ((tri[3] >> (c * 2)) & kOuterEdgeFlag)
                    outerEdge = true;
            }
        }
        if (!outerEdge)
            return Of("the detail mesh of polygon", i, h.polyCount) + " has no outer edge";
    }
    return std::nullopt;
}

std::optional<std::string> TreeAndLinkProblem(const Tables& t) {
    const dtMeshHeader& h = *t.header;
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const dtBVNode& n = t.bvTree[i];
        // A leaf names its ground polygon; an inner node (negative) how many nodes to skip.
        if (n.i >= h.offMeshBase || n.i < -h.bvNodeCount)
            return Of("bounding volume node", i, h.bvNodeCount) + " leaves the tree";
    }
    for (int i = 0; i < h.offMeshConCount; ++i) {
        const dtOffMeshConnection& c = t.offMeshCons[i];
        if (c.poly != h.offMeshBase + i)
            return Of("off-mesh link", i, h.offMeshConCount) + " names another polygon";
        if (!Finite(c.pos, 6) || !std::isfinite(c.rad) || c.rad < 0 || c.rad > kMaxCoordinate)
            return Of("off-mesh link", i, h.offMeshConCount) + " out of range";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> NavTileProblem(std::span<const unsigned char> tile) {
    if (tile.size() < sizeof(dtMeshHeader))
        return "tile data shorter than its header";
    // Detour reads the tile in place; a copy is aligned for its tables whatever the caller's bytes.
    if (reinterpret_cast<std::uintptr_t>(tile.data()) % alignof(dtMeshHeader) != 0)
        return "tile data not aligned";
    const auto* header = reinterpret_cast<const dtMeshHeader*>(tile.data());
    if (auto problem = HeaderProblem(*header))
        return problem;
    const dtMeshHeader& h = *header;
    // Every table's size in 64 bits: counts are checked positive but may still be huge.
    const std::uint64_t sizes[] = {Align4(sizeof(dtMeshHeader)),
                                   Align4(sizeof(float) * 3 * std::uint64_t(h.vertCount)),
                                   Align4(sizeof(dtPoly) * std::uint64_t(h.polyCount)),
                                   Align4(sizeof(dtLink) * std::uint64_t(h.maxLinkCount)),
                                   Align4(sizeof(dtPolyDetail) * std::uint64_t(h.detailMeshCount)),
                                   Align4(sizeof(float) * 3 * std::uint64_t(h.detailVertCount)),
                                   Align4(4 * std::uint64_t(h.detailTriCount)),
                                   Align4(sizeof(dtBVNode) * std::uint64_t(h.bvNodeCount)),
                                   Align4(sizeof(dtOffMeshConnection) * std::uint64_t(h.offMeshConCount))};
    std::uint64_t total = 0;
    std::uint64_t offsets[9];
    for (int i = 0; i < 9; ++i) {
        offsets[i] = total;
        total += sizes[i];
    }
    if (total != tile.size())
        return "its tables take " + std::to_string(total) + " bytes, the tile has " +
               std::to_string(tile.size());
    const unsigned char* base = tile.data();
    const Tables t{header,
                   reinterpret_cast<const float*>(base + offsets[1]),
                   reinterpret_cast<const dtPoly*>(base + offsets[2]),
                   reinterpret_cast<const dtPolyDetail*>(base + offsets[4]),
                   reinterpret_cast<const float*>(base + offsets[5]),
                   base + offsets[6],
                   reinterpret_cast<const dtBVNode*>(base + offsets[7]),
                   reinterpret_cast<const dtOffMeshConnection*>(base + offsets[8])};
    if (auto problem = PolygonProblem(t))
        return problem;
    if (auto problem = DetailProblem(t))
        return problem;
    return TreeAndLinkProblem(t);
}

}  // namespace platform
