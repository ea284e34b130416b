/*
 * Turns plain shape descriptions into Bullet collision shapes in two steps, both a std::visit over
 * a functor with an overload for each kind of shape. CheckShape throws for sizes or indices that
 * cannot be built; MakeBulletShape then relies on that and reads indices and vertices unchecked,
 * so it has to run second. Scale is worked into the sizes and vertices, so a new scale calls for a
 * new shape. A description with nothing to hit gives a null `shape`, which callers must expect.
 */
#include "platform/physics/BulletShapes.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace platform::physics::detail {
namespace {

// Zero passes, as an empty shape is allowed; NaN and infinity do not.
bool FiniteNonNegative(float v) {
    return std::isfinite(v) && v >= 0;
}

struct ShapeChecker {
    void operator()(const BoxShape& box) const {
        if (!FiniteNonNegative(box.halfExtents.x) || !FiniteNonNegative(box.halfExtents.y) ||
            !FiniteNonNegative(box.halfExtents.z))
            throw std::invalid_argument("box collider: half extents must be finite and not negative");
    }
    void operator()(const SphereShape& sphere) const {
        if (!FiniteNonNegative(sphere.radius))
            throw std::invalid_argument("sphere collider: radius must be finite and not negative");
    }
    void operator()(const CapsuleShape& capsule) const {
        if (!FiniteNonNegative(capsule.radius) || !FiniteNonNegative(capsule.height))
            throw std::invalid_argument(
                "capsule collider: radius and height must be finite and not negative");
    }
    void operator()(const MeshShape& mesh) const {
        // ShapeMaker reads indices three at a time without a bounds check, so a count such as 7
        // (one left over) must stop here.
        if (mesh.indices.size() % 3 != 0)
            throw std::invalid_argument("mesh collider: " + std::to_string(mesh.indices.size()) +
                                        " indices is not a whole number of triangles");
        for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
            // With 4 vertices, index 3 is the last one accepted.
            if (mesh.indices[i] >= mesh.vertices.size())
                throw std::invalid_argument("mesh collider: index " + std::to_string(i) + " is " +
                                            std::to_string(mesh.indices[i]) + ", past the " +
                                            std::to_string(mesh.vertices.size()) + " vertices");
        }
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            if (!math::IsFinite(mesh.vertices[i]))
                throw std::invalid_argument("mesh collider: vertex " + std::to_string(i) + " is not finite");
        }
    }
};

btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}

struct ShapeMaker {
    Vector3 scale;

    BulletShape operator()(const BoxShape& box) const {
        const Vector3 half = box.halfExtents * scale;
        BulletShape made;
        // Only a box with no extent at all is dropped; one that is flat along one or two axes
        // still gets a shape.
        if (half == Vector3(0))
            return made;
        auto shape = std::make_unique<btBoxShape>(ToBullet(half));
        // The margin lies inside the half extents; with none the faces sit exactly on the box.
        shape->setMargin(0);
        made.shape = std::move(shape);
        return made;
    }
    BulletShape operator()(const SphereShape& sphere) const {
        const float radius = sphere.radius * std::max({scale.x, scale.y, scale.z});
        BulletShape made;
        made.roundConvex = true;
        if (radius > 0)
            made.shape = std::make_unique<btSphereShape>(radius);
        return made;
    }
    BulletShape operator()(const CapsuleShape& capsule) const {
        // A radius of 0.5 and height of 2 under scale (1, 2, 3) give radius 1.5 and height 4,
        // hence a straight part of 1. The clamp to zero below leaves just the two caps when the
        // height is under twice the radius.
        const float radius = capsule.radius * std::max(scale.x, scale.z);
        const float height = capsule.height * scale.y;
        BulletShape made;
        made.roundConvex = true;
        // Bullet's capsule height is the straight part between the two caps.
        if (radius > 0)
            made.shape = std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2 * radius));
        return made;
    }
    BulletShape operator()(const MeshShape& mesh) const {
        BulletShape made;
        if (mesh.indices.empty())
            return made;
        // Scale is baked into the vertices so a mirrored object mirrors its mesh too.
        made.triangles = std::make_unique<btTriangleMesh>(true, false);
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            made.triangles->addTriangle(ToBullet(mesh.vertices[mesh.indices[i]] * scale),
                                        ToBullet(mesh.vertices[mesh.indices[i + 1]] * scale),
                                        ToBullet(mesh.vertices[mesh.indices[i + 2]] * scale));
        }
        // Bullet's mesh shape keeps a bare pointer to the triangle storage, so both travel
        // together in BulletShape and the storage must live as long as the shape.
        made.shape = std::make_unique<btBvhTriangleMeshShape>(made.triangles.get(), true);
        return made;
    }
};

}  // namespace

void CheckShape(const ColliderShape& shape) {
    std::visit(ShapeChecker{}, shape);
}

BulletShape MakeBulletShape(const ColliderShape& shape, const Vector3& scale) {
    // Meshes take the signed scale; primitives are symmetric, so only its size matters.
    const bool mesh = std::holds_alternative<MeshShape>(shape);
    // Without the absolute value, a sphere of radius 0.5 mirrored by (-1, -1, -1) would come out
    // at radius -0.5 and get no shape.
    return std::visit(ShapeMaker{mesh ? scale : glm::abs(scale)}, shape);
}

}  // namespace platform::physics::detail
