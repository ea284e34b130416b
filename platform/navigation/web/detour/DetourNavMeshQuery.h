#pragma once
// The web build's stand-in for Detour's query header (see DetourNavMesh.h here): the queries the
// navigation module makes, answered by the web module.

#include "DetourNavMesh.h"

// Detour's filter as far as the navigation uses it: which polygon flags may be entered (every
// area costs 1, as in Detour's default). The module's own filter is set to the same flags.
class dtQueryFilter {
public:
    unsigned short getIncludeFlags() const { return include_; }
    void setIncludeFlags(unsigned short flags) { include_ = flags; }
    unsigned short getExcludeFlags() const { return exclude_; }
    void setExcludeFlags(unsigned short flags) { exclude_ = flags; }

private:
    unsigned short include_ = 0xffff;
    unsigned short exclude_ = 0;
};

class dtNavMeshQuery {
public:
    dtNavMeshQuery() = default;
    ~dtNavMeshQuery();
    dtNavMeshQuery(const dtNavMeshQuery&) = delete;
    dtNavMeshQuery& operator=(const dtNavMeshQuery&) = delete;

    dtStatus init(const dtNavMesh* nav, int maxNodes);

    dtStatus findNearestPoly(const float* center, const float* halfExtents, const dtQueryFilter* filter,
                             dtPolyRef* nearestRef, float* nearestPt) const;
    dtStatus findPath(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                      const dtQueryFilter* filter, dtPolyRef* path, int* pathCount, int maxPath) const;
    dtStatus closestPointOnPoly(dtPolyRef ref, const float* pos, float* closest, bool* posOverPoly) const;
    // Straight-path flags and references are not asked for on this side (always null).
    dtStatus findStraightPath(const float* startPos, const float* endPos, const dtPolyRef* path, int pathSize,
                              float* straightPath, unsigned char* straightPathFlags,
                              dtPolyRef* straightPathRefs, int* straightPathCount, int maxStraightPath,
                              int options = 0) const;
    // Parents are not asked for on this side (always null).
    dtStatus findPolysAroundCircle(dtPolyRef startRef, const float* centerPos, float radius,
                                   const dtQueryFilter* filter, dtPolyRef* resultRef, dtPolyRef* resultParent,
                                   float* resultCost, int* resultCount, int maxResult) const;

    dtStatus getPolyHeight(dtPolyRef ref, const float* pos, float* height) const;

    int moduleHandle() const { return handle_; }

private:
    int handle_ = 0;
};

dtNavMeshQuery* dtAllocNavMeshQuery();
void dtFreeNavMeshQuery(dtNavMeshQuery* query);
