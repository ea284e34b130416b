#pragma once
// Jump-down links: one-way links from the edges of a top (a plateau, a ledge, a rock or shelf wide
// enough to stand on) to the floor below, so a unit put up there can always get down again.
// Found on a mesh built without them and handed to Detour as off-mesh connections, so they are
// part of the packed tile (and of every bake of it): path queries and the crowd walk them like
// any other link, and the crowd plays the jump as a short move over the edge.
//
// A link starts on a border edge of the mesh (one no other polygon shares) and ends on the floor
// found straight out from that edge, more than a climb lower, within kJumpAcross of the edge.
// Nothing may stand in the way: no solid voxel between the climb and the agent's height above
// the top on the line from one end to the other, so a top beside a higher cliff or a wall gets
// no link there. The map's outer edge has no floor below it and gets none either.

#include <vector>

#include "platform/navigation/NavMeshConfig.h"

class dtNavMesh;
struct rcHeightfield;

namespace platform::nav_detail {

// Polygon flags: every polygon may be walked; a jump also carries kJumpFlag, so a filter that
// excludes it keeps to walking.
inline constexpr unsigned short kWalkFlag = 1;
inline constexpr unsigned short kJumpFlag = 2;
// The links' area id (floor polygons are Recast's walkable area, 63).
inline constexpr unsigned char kJumpArea = 1;

// Links along an edge stand this far apart, at least one to an edge.
inline constexpr float kJumpSpacing = 1.0f;
// How far out from the edge the floor below is looked for, and how far down.
inline constexpr float kJumpAcross = 2.5f;
inline constexpr float kJumpDownMost = 6.0f;

struct JumpLinks {
    std::vector<float> ends;  // per link: start (x, y, z), then end (x, y, z)
    std::vector<float> radii;
    std::vector<unsigned short> flags;
    std::vector<unsigned char> areas;
    std::vector<unsigned char> directions;  // 0: one-way, from start to end
    std::vector<unsigned int> ids;
    int Count() const { return static_cast<int>(radii.size()); }
};

// The jump-down links of `mesh` (a single tile built from `solid` with `config`, without links).
JumpLinks FindJumpLinks(const dtNavMesh& mesh, const rcHeightfield& solid, const NavMeshConfig& config);

}  // namespace platform::nav_detail
