#pragma once
// How a navmesh is voxelised and which agents it is made for. Lengths in scene units, angles in
// degrees. The defaults suit the game's units: about 0.5 in radius and 2 high.

namespace platform {

struct NavMeshConfig {
    // Voxel size across (x, z) and up (y). Smaller is more exact and slower to build; the radius
    // and climb are rounded to whole voxels, so keep them multiples of these.
    float cellSize = 0.25f;
    float cellHeight = 0.1f;

    float agentRadius = 0.5f;     // floor this close to a wall is cut away
    float agentHeight = 2.0f;     // floor with less head room than this is not walkable
    float agentMaxClimb = 0.4f;   // steps up to this height join two floors
    float agentMaxSlope = 45.0f;  // steeper triangles are not floor

    // Islands of floor smaller than this area (square units) are dropped; regions smaller than
    // the merge area are joined with their neighbours where they can be.
    float minRegionArea = 1.0f;
    float mergeRegionArea = 10.0f;

    float maxEdgeLength = 12.0f;        // long border edges are split; 0 keeps them whole
    float maxEdgeError = 1.3f;          // how far a simplified border may stray from the voxels
    int maxVertsPerPolygon = 6;         // 3 to 6
    float detailSampleDistance = 1.5f;  // spacing of height samples on polygons; 0 for none
    float detailSampleMaxError = 0.1f;  // how far the detail surface may stray from the voxels
};

}  // namespace platform
