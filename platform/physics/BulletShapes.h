#pragma once
// Bullet shapes made from the world's plain shape descriptions. Internal to the physics module:
// nothing outside platform/physics sees a Bullet type.

#include <memory>

#include <btBulletCollisionCommon.h>

#include "platform/physics/Collider.h"

namespace platform::physics::detail {

// A shape ready for a collision object, with the triangle storage a mesh shape points into.
struct BulletShape {
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btCollisionShape> shape;  // none for a shape with nothing to hit (no triangles)
    // Bullet's default ray test against convex shapes is exact for boxes but only approximate for
    // round ones; its GJK cast is exact for spheres and capsules but rounds box corners.
    bool roundConvex = false;
};

// Throws std::invalid_argument naming what is wrong with the shape.
void CheckShape(const ColliderShape& shape);

// The shape stretched by `scale` (see ColliderPose). The shape must have passed CheckShape.
BulletShape MakeBulletShape(const ColliderShape& shape, const Vector3& scale);

}  // namespace platform::physics::detail
