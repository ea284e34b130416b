#pragma once
// A path over the navmesh as the game sees it: corner points and how far it gets.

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

    void Clear() {
        status = NavPathStatus::Invalid;
        corners.clear();
    }
};

// Sum of the straight 3D distances between consecutive corners; 0 for fewer than two.
float PathLength(std::span<const Vector3> corners);
inline float PathLength(const NavPath& path) {
    return PathLength(path.corners);
}

const char* ToString(NavPathStatus status);

}  // namespace platform
