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

// Only the tile's packed data is read on this side (to bake it).
struct dtMeshTile {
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

    // The web module's handle of this mesh; 0 before init.
    int moduleHandle() const { return handle_; }

private:
    int handle_ = 0;
    bool ownsData_ = false;
    dtMeshTile tile_;
};

dtNavMesh* dtAllocNavMesh();
void dtFreeNavMesh(dtNavMesh* mesh);
