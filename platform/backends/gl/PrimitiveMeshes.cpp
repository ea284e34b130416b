/*
 * Builds the primitive meshes as vertex lists with triangle indices. The builders place vertices
 * with outward normals and join them without regard to winding; both public functions then pass
 * the result through OrientTriangles, which settles the winding from those normals. A new shape
 * therefore needs correct normals and that last pass. Where two surfaces meet at an angle, as at
 * box edges and cylinder rims, each has its own vertices.
 */
#include "platform/backends/gl/PrimitiveMeshes.h"

#include <cmath>

namespace platform::gl {
namespace {

constexpr int kSlices = 32;  // around the y axis
constexpr int kRings = 16;   // pole to pole of a sphere

// Makes every triangle counter-clockwise when seen from the side its normals point to, so the
// builders below need not track winding by hand.
void OrientTriangles(MeshData& mesh) {
    // Adding 2 to i, rather than taking 2 from the unsigned size, keeps an empty index list from
    // wrapping round.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A negative dot means the face points against its corners' normals. Triangles collapsed
        // at a sphere's pole have almost no area, so their order hardly matters.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0)
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
}

// The corners must follow each other round the edge, in either direction, because the split runs
// from a to c.
void AddQuad(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

MeshData Box() {
    MeshData mesh;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        // Two axes across the face.
        const Vector3 u = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        // u is never parallel to n, so v has unit length. For n = (1, 0, 0), u is (0, 1, 0), v is
        // (0, 0, 1) and corner (-1, -1) lands at (0.5, -0.5, -0.5).
        const Vector3 v = glm::cross(n, u);
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const Vector2 corner : {Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1)})
            mesh.vertices.push_back({0.5f * (n + corner.x * u + corner.y * v), n});
        AddQuad(mesh, base, base + 1, base + 2, base + 3);
    }
    return mesh;
}

// A sphere of radius 0.5 whose upper half is raised and lower half lowered by `stretch`: a
// sphere for 0, a capsule 2 high for 0.5.
MeshData RoundedSolid(float stretch) {
    MeshData mesh;
    const float radius = 0.5f;
    // An even ring count puts a ring on the equator, where a capsule's halves part.
    for (int ring = 0; ring <= kRings; ++ring) {
        const bool upper = ring <= kRings / 2;
        const float polar = math::kPi * static_cast<float>(ring) / kRings;
        // The equator ring is made twice, once per half, so the straight part between is a band.
        for (int copy = 0; copy < (ring == kRings / 2 && stretch > 0 ? 2 : 1); ++copy) {
            // With a stretch of 0.5 the equator's copies lie at y = 0.5 and -0.5, and the poles
            // reach 1 and -1.
            const float lift = (upper && copy == 0) ? stretch : -stretch;
            // The last slice repeats the first one's position, so a row holds 33 vertices and the
            // quads need no wrap-around.
            for (int slice = 0; slice <= kSlices; ++slice) {
                const float azimuth = 2 * math::kPi * static_cast<float>(slice) / kSlices;
                const Vector3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                std::sin(polar) * std::sin(azimuth));
                mesh.vertices.push_back({n * radius + Vector3(0, lift, 0), n});
            }
        }
    }
    // 17 rows for a sphere, 18 for a capsule with its doubled equator.
    const auto rows = static_cast<std::uint32_t>(mesh.vertices.size() / (kSlices + 1));
    for (std::uint32_t row = 0; row + 1 < rows; ++row) {
        for (std::uint32_t slice = 0; slice < kSlices; ++slice) {
            const std::uint32_t a = row * (kSlices + 1) + slice;
            const std::uint32_t b = (row + 1) * (kSlices + 1) + slice;
            AddQuad(mesh, a, b, b + 1, a + 1);
        }
    }
    return mesh;
}

MeshData Cylinder() {
    MeshData mesh;
    const float radius = 0.5f;
    const float half = 1.0f;
    // Side vertices come in pairs, even index on top and odd below.
    for (int slice = 0; slice <= kSlices; ++slice) {
        const float azimuth = 2 * math::kPi * static_cast<float>(slice) / kSlices;
        const Vector3 n(std::cos(azimuth), 0, std::sin(azimuth));
        mesh.vertices.push_back({n * radius + Vector3(0, half, 0), n});
        mesh.vertices.push_back({n * radius - Vector3(0, half, 0), n});
    }
    for (std::uint32_t slice = 0; slice < kSlices; ++slice)
        AddQuad(mesh, slice * 2, slice * 2 + 1, slice * 2 + 3, slice * 2 + 2);
    // The cap centres are vertices 66 and 100, each followed by 33 rim vertices. Both fans use the
    // same index order, so OrientTriangles has to turn one of them.
    for (const float side : {1.0f, -1.0f}) {
        const Vector3 n(0, side, 0);
        const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back({Vector3(0, half * side, 0), n});
        for (int slice = 0; slice <= kSlices; ++slice) {
            const float azimuth = 2 * math::kPi * static_cast<float>(slice) / kSlices;
            mesh.vertices.push_back(
                {Vector3(std::cos(azimuth) * radius, half * side, std::sin(azimuth) * radius), n});
        }
        for (std::uint32_t slice = 0; slice < kSlices; ++slice)
            mesh.indices.insert(mesh.indices.end(), {centre, centre + 1 + slice, centre + 2 + slice});
    }
    return mesh;
}

MeshData FlatSquare(float side) {
    MeshData mesh;
    const Vector3 up(0, 1, 0);
    const float h = side * 0.5f;
    // In this order the corners wind to face down: for a side of 1 the first cross product is (0,
    // -1, 0), so both triangles get swapped.
    mesh.vertices = {{{-h, 0, -h}, up}, {{h, 0, -h}, up}, {{h, 0, h}, up}, {{-h, 0, h}, up}};
    AddQuad(mesh, 0, 1, 2, 3);
    return mesh;
}

}  // namespace

// A kind outside the cases yields an empty mesh, which OrientTriangles leaves alone.
MeshData MakePrimitiveMesh(PrimitiveMesh kind) {
    MeshData mesh;
    switch (kind) {
        case PrimitiveMesh::Box:
            mesh = Box();
            break;
        case PrimitiveMesh::Sphere:
            mesh = RoundedSolid(0);
            break;
        case PrimitiveMesh::Capsule:
            mesh = RoundedSolid(0.5f);
            break;
        case PrimitiveMesh::Cylinder:
            mesh = Cylinder();
            break;
        case PrimitiveMesh::Plane:
            mesh = FlatSquare(10);
            break;
    }
    OrientTriangles(mesh);
    return mesh;
}

MeshData MakeQuad() {
    MeshData mesh = FlatSquare(1);
    OrientTriangles(mesh);
    return mesh;
}

}  // namespace platform::gl
