#pragma once
// The web build's stand-in for Detour's navmesh header. There is no Detour to compile there: the
// navigation runs in the web navigation module (Recast, Detour and DetourCrowd built for
// WebAssembly, a separate instance reached through web/NavigationModule.js). These few
// declarations are the part of Detour's interface the navigation module calls, with Detour's
// names, values and meanings, so its sources are one and the same on both platforms.

#include <cstddef>

typedef unsigned int dtStatus;
static const unsigned int DT_FAILURE = 1u << 31;
static const unsigned int DT_SUCCESS = 1u << 30;
static const unsigned int DT_IN_PROGRESS = 1u << 29;
static const unsigned int DT_STATUS_DETAIL_MASK = 0x0ffffff;
static const unsigned int DT_WRONG_MAGIC = 1 << 0;
static const unsigned int DT_WRONG_VERSION = 1 << 1;
static const unsigned int DT_OUT_OF_MEMORY = 1 << 2;
static const unsigned int DT_INVALID_PARAM = 1 << 3;
static const unsigned int DT_BUFFER_TOO_SMALL = 1 << 4;
static const unsigned int DT_OUT_OF_NODES = 1 << 5;
static const unsigned int DT_PARTIAL_RESULT = 1 << 6;

inline bool dtStatusSucceed(dtStatus status) {
    return (status & DT_SUCCESS) != 0;
}
inline bool dtStatusFailed(dtStatus status) {
    return (status & DT_FAILURE) != 0;
}
inline bool dtStatusDetail(dtStatus status, unsigned int detail) {
    return (status & detail) != 0;
}

// The web module is built with 32-bit polygon references, as Debian's Detour is.
typedef unsigned int dtPolyRef;

static const int DT_VERTS_PER_POLYGON = 6;

enum dtTileFlags { DT_TILE_FREE_DATA = 0x01 };
enum dtAllocHint { DT_ALLOC_PERM, DT_ALLOC_TEMP };

void* dtAlloc(std::size_t size, dtAllocHint hint);
void dtFree(void* ptr);

// The tile's parts as Detour lays them out in its packed data (navmesh data version 7); this side
// reads them in its copy of the loaded tile.
static const unsigned int DT_NULL_LINK = 0xffffffff;
enum dtPolyTypes { DT_POLYTYPE_GROUND = 0, DT_POLYTYPE_OFFMESH_CONNECTION = 1 };

struct dtMeshHeader {
    int magic, version, x, y, layer;
    unsigned int userId;
    int polyCount, vertCount, maxLinkCount, detailMeshCount, detailVertCount, detailTriCount, bvNodeCount,
        offMeshConCount, offMeshBase;
    float walkableHeight, walkableRadius, walkableClimb;
    float bmin[3], bmax[3];
    float bvQuantFactor;
};

struct dtPoly {
    unsigned int firstLink;
    unsigned short verts[DT_VERTS_PER_POLYGON];
    unsigned short neis[DT_VERTS_PER_POLYGON];
    unsigned short flags;
    unsigned char vertCount;
    unsigned char areaAndtype;
    unsigned char getArea() const { return areaAndtype & 0x3f; }
    unsigned char getType() const { return areaAndtype >> 6; }
};

struct dtLink {
    dtPolyRef ref;
    unsigned int next;
    unsigned char edge, side, bmin, bmax;
};

struct dtPolyDetail {
    unsigned int vertBase, triBase;
    unsigned char vertCount, triCount;
};

struct dtBVNode {
    unsigned short bmin[3], bmax[3];
    int i;
};

struct dtOffMeshConnection {
    float pos[6];
    float rad;
    unsigned short poly;
    unsigned char flags, side;
    unsigned int userId;
};

static_assert(sizeof(dtMeshHeader) == 100 && sizeof(dtPoly) == 32 && sizeof(dtLink) == 12 &&
                  sizeof(dtPolyDetail) == 12 && sizeof(dtBVNode) == 16 && sizeof(dtOffMeshConnection) == 36,
              "Detour's packed tile layout");

struct dtMeshTile {
    dtMeshHeader* header = nullptr;
    dtPoly* polys = nullptr;
    float* verts = nullptr;
    dtLink* links = nullptr;
    dtPolyDetail* detailMeshes = nullptr;
    float* detailVerts = nullptr;
    unsigned char* detailTris = nullptr;
    dtBVNode* bvTree = nullptr;
    dtOffMeshConnection* offMeshCons = nullptr;
    unsigned char* data = nullptr;
    int dataSize = 0;
};

// A single-tile mesh held by the web module; this side keeps the tile's data it was made from.
class dtNavMesh {
public:
    dtNavMesh() = default;
    ~dtNavMesh();
    dtNavMesh(const dtNavMesh&) = delete;
    dtNavMesh& operator=(const dtNavMesh&) = delete;

    // Takes the data (made with dtAlloc) when it succeeds and DT_TILE_FREE_DATA is given.
    dtStatus init(unsigned char* data, int dataSize, int flags);
    const dtMeshTile* getTile(int i) const { return i == 0 && tile_.data ? &tile_ : nullptr; }
    dtPolyRef getPolyRefBase(const dtMeshTile* tile) const { return tile == &tile_ ? polyRefBase_ : 0; }

    // The web module's handle of this mesh; 0 before init.
    int moduleHandle() const { return handle_; }

private:
    int handle_ = 0;
    bool ownsData_ = false;
    dtPolyRef polyRefBase_ = 0;
    dtMeshTile tile_;
};

dtNavMesh* dtAllocNavMesh();
void dtFreeNavMesh(dtNavMesh* mesh);
