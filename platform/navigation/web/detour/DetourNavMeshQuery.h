#pragma once
// The web build's stand-in for Detour's query header (see DetourNavMesh.h here): the queries the
// navigation module makes, answered by the web module.

#include "DetourNavMesh.h"

// Detour's default filter: every polygon, every area at cost 1. The module's own default filter
// is used; only the default is ever asked for.
class dtQueryFilter {};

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

    int moduleHandle() const { return handle_; }

private:
    int handle_ = 0;
};

dtNavMeshQuery* dtAllocNavMeshQuery();
void dtFreeNavMeshQuery(dtNavMeshQuery* query);
