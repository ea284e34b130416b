#pragma once
// Walkable geometry handed to the navmesh builder: a triangle soup in world space, y up.
//
// Every triangle is rasterised as solid; those facing up within the mesh's maximum slope become
// walkable floor, the rest (box sides, undersides) only block. The scene's ground and obstacles
// are boxes, so AddBox is the common way in. A box is solid all through, not only its faces: no
// floor is left inside it or under it, however tall it is, and only its top can be walked on.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

struct NavGeometry {
    // A box whose whole volume is solid.
    struct SolidBox {
        Vector3 center;
        Vector3 halfExtents;
        Quaternion rotation;
    };

    std::vector<Vector3> vertices;
    // Three vertex indices per triangle; cross(v1 - v0, v2 - v0) points out of the solid.
    std::vector<std::uint32_t> indices;
    // The volumes of the boxes added, filled in after the triangles are rasterised.
    std::vector<SolidBox> solids;

    // Appends triangles; `indices` refer to `vertices` of this call. A floor triangle must be
    // wound so that cross(v1 - v0, v2 - v0) points up, or it counts as an underside.
    void AddTriangles(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices);

    // A box of full extents `size` centred at `center`, turned by `rotation`: 12 triangles with
    // outward normals, so its top is floor and its sides are walls, plus its volume as a solid.
    void AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation = math::Identity());

    std::size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }
    void Clear() {
        vertices.clear();
        indices.clear();
        solids.clear();
    }
};

}  // namespace platform
