#pragma once
// Plain descriptions of colliders for the collision world: shapes, where they are, and what a
// ray learns when it hits one. Collider components fill these from the scene.

#include <cstdint>
#include <variant>
#include <vector>

#include "platform/math/Math.h"

namespace platform::physics {

// A box centred on its object; half extents are half the size along each local axis.
struct BoxShape {
    Vector3 halfExtents{0.5f};

    static BoxShape FromSize(const Vector3& size) { return {size * 0.5f}; }
    static BoxShape FromHalfExtents(const Vector3& halfExtents) { return {halfExtents}; }
};

struct SphereShape {
    float radius = 0.5f;
};

// A capsule along the local y axis. `height` is the whole length from the tip of one cap to the
// tip of the other; a height below twice the radius gives a sphere.
struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;
};

// Triangles in the object's local space, three indices per triangle. Both faces of a triangle
// answer rays; the reported normal faces the ray's origin.
struct MeshShape {
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;
};

using ColliderShape = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape>;

// The object's world pose. Scale stretches the shape about the object's origin: a box or a mesh
// along each axis; a sphere's radius by the largest scale; a capsule's radius by the larger of
// x and z and its height by y. Negative scales count by their size.
struct ColliderPose {
    Vector3 position{0};
    Quaternion rotation = math::Identity();
    Vector3 scale{1};
};

struct ColliderDesc {
    ColliderShape shape = BoxShape{};
    Vector3 center{0};  // offset of the shape from the object's origin, in its local space
    ColliderPose pose;
    int layer = 0;                // 0..31, see Layers.h
    bool enabled = true;          // a disabled collider (of a hidden object) answers no ray
    std::uint64_t userValue = 0;  // opaque to the world; maps a hit back to its owner
};

// Names a collider of one CollisionWorld: a slot and the generation of that slot, so a handle
// kept after its collider was removed reads as gone, even once the slot is reused.
struct ColliderHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: no collider

    explicit operator bool() const { return generation != 0; }
    bool operator==(const ColliderHandle&) const = default;
};

struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0};   // unit length, on the side the ray came from
    float distance = 0;  // from the ray's origin to the point
    std::uint64_t userValue = 0;
    ColliderHandle collider;
    int layer = 0;
};

}  // namespace platform::physics
