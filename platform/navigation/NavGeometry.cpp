/*
 * Appends triangles and boxes to one shared vertex and index list, shifting each call's indices
 * past the vertices already there. A box is recorded twice, as 12 triangles and as a volume in
 * solids.
 */
#include "platform/navigation/NavGeometry.h"

namespace platform {

void NavGeometry::AddTriangles(std::span<const Vector3> newVertices,
                               std::span<const std::uint32_t> newIndices) {
    // Taken before the insert: with 8 vertices already stored, index 2 of this call becomes 10.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), newVertices.begin(), newVertices.end());
    indices.reserve(indices.size() + newIndices.size());
    for (std::uint32_t index : newIndices)
        indices.push_back(base + index);
}

void NavGeometry::AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation) {
    // The absolute value keeps the half extents non-negative, so a negative size gives the same
    // box as its positive.
    const Vector3 half = glm::abs(size) * 0.5f;
    solids.push_back({center, half, rotation});
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // Corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z.
    for (int i = 0; i < 8; ++i) {
        const Vector3 local((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                            (i & 4) ? half.z : -half.z);
        vertices.push_back(center + math::Rotate(rotation, local));
    }
    // Each face as four corners going round it; the winding is fixed below against the face's
    // outward direction, so the table need not get it right.
    struct Face {
        int corners[4];
        Vector3 outward;
    };
    static constexpr Face kFaces[6] = {
        {{0, 2, 6, 4}, {-1, 0, 0}}, {{1, 3, 7, 5}, {1, 0, 0}},  {{0, 1, 5, 4}, {0, -1, 0}},
        {{2, 3, 7, 6}, {0, 1, 0}},  {{0, 1, 3, 2}, {0, 0, -1}}, {{4, 5, 7, 6}, {0, 0, 1}},
    };
    for (const Face& face : kFaces) {
        const Vector3 outward = math::Rotate(rotation, face.outward);
        const std::uint32_t quad[4] = {base + face.corners[0], base + face.corners[1], base + face.corners[2],
                                       base + face.corners[3]};
        // Splits the quad into two triangles that share quad[0]: its entries 0, 1, 2 and then 0,
        // 2, 3.
        for (int t = 0; t < 2; ++t) {
            std::uint32_t a = quad[0], b = quad[1 + t], c = quad[2 + t];
            const Vector3 normal = math::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            // On the -x face, corners 0, 2, 6 give a normal along +x, against outward, so the
            // triangle is stored as 0, 6, 2.
            if (math::Dot(normal, outward) < 0)
                std::swap(b, c);
            indices.insert(indices.end(), {a, b, c});
        }
    }
}

}  // namespace platform
