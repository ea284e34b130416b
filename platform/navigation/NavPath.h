#pragma once
// A path over the navmesh as the game sees it: corner points and how far it gets.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

enum class NavPathStatus {
    Complete,  // the path ends at the requested point
    Partial,   // the requested point cannot be reached; the path ends at the closest point it can
    Invalid,   // there is no path: no navmesh near the start (or no navmesh at all)
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    // From the start (put on the mesh) to the end, one point at each turn; empty when Invalid.
    std::vector<Vector3> corners;
    // How many jumps down from a top the path takes (one-way links from a top's edge to the floor).
    int jumps = 0;

    void Clear() {
        status = NavPathStatus::Invalid;
        corners.clear();
        jumps = 0;
    }
};

// Where paths from one place start: the mesh polygon (Detour's reference) and the point on it.
// Made by NavWorld::PathStart for the mesh of the moment; good until that mesh is replaced.
struct NavPathStart {
    std::uint64_t polygon = 0;
    Vector3 point{0};
};

// Sum of the straight 3D distances between consecutive corners; 0 for fewer than two.
float PathLength(std::span<const Vector3> corners);
inline float PathLength(const NavPath& path) {
    return PathLength(path.corners);
}

const char* ToString(NavPathStatus status);

}  // namespace platform
