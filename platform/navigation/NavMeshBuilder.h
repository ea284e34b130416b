#pragma once
// Builds a navigation mesh from walkable geometry with Recast (voxelise, filter, erode, regions,
// contours, polygons, height detail) and packs it for Detour as a single tile.

#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshConfig.h"

namespace platform {

class NavMeshBuilder {
public:
    // Fails with a message for a bad configuration field, a triangle with an index out of range
    // or a non-finite vertex, or geometry too large for one tile at this cell size. Geometry
    // without walkable floor is no failure: it gives an empty mesh.
    static NavMeshBuildResult Build(const NavGeometry& geometry, const NavMeshConfig& config);

    // The configuration's first bad field as "NavMeshConfig.cellSize: must be greater than 0",
    // or empty when every field is usable.
    static std::string Validate(const NavMeshConfig& config);
};

}  // namespace platform
