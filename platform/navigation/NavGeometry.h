#pragma once
// Walkable geometry handed to the navmesh builder: a triangle soup in world space, y up.
//
// Every triangle is rasterised as solid; those facing up within the mesh's maximum slope become
// walkable floor, the rest (box sides, undersides) only block. The scene's ground and obstacles
// are boxes, so AddBox is the common way in.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

struct NavGeometry {
    std::vector<Vector3> vertices;
    // Three vertex indices per triangle; cross(v1 - v0, v2 - v0) points out of the solid.
    std::vector<std::uint32_t> indices;

    // Appends triangles; `indices` refer to `vertices` of this call. A floor triangle must be
    // wound so that cross(v1 - v0, v2 - v0) points up, or it counts as an underside.
    void AddTriangles(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices);

    // A box of full extents `size` centred at `center`, turned by `rotation`: 12 triangles with
    // outward normals, so its top is floor and its sides are walls.
    void AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation = math::Identity());

    std::size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

}  // namespace platform
