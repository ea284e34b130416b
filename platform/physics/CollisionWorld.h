#pragma once
// The colliders of the running game and the ray casts against them. Only collision queries: no
// bodies move on their own; owners push each collider's pose when their object moves.

#include <limits>
#include <memory>

#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Ray.h"

namespace platform::physics {

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

class CollisionWorld {
public:
    CollisionWorld();
    ~CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    // Adds a collider. Throws std::invalid_argument for a shape that cannot be built (a negative
    // or non-finite size, a mesh index past its vertices or an index count not a multiple of
    // three) or a layer outside 0..31. A pose that is not finite keeps the collider out of every
    // ray until a finite one is set, rather than poisoning the world.
    ColliderHandle Add(const ColliderDesc& desc);
    // Removing, or changing, a collider through a stale or empty handle does nothing.
    void Remove(ColliderHandle collider);
    bool Contains(ColliderHandle collider) const;
    std::size_t Count() const;

    void SetPose(ColliderHandle collider, const ColliderPose& pose);
    // Same checks as Add.
    void SetShape(ColliderHandle collider, const ColliderShape& shape, const Vector3& center = Vector3(0));
    void SetLayer(ColliderHandle collider, int layer);
    void SetEnabled(ColliderHandle collider, bool enabled);
    void SetUserValue(ColliderHandle collider, std::uint64_t userValue);

    // The nearest collider on a layer of `mask` that the ray meets within maxDistance (which may
    // be kInfiniteDistance). The direction need not be unit length; a zero or non-finite ray, or
    // a maxDistance that is not positive, hits nothing. A ray that starts inside a box, sphere
    // or capsule does not hit that collider. `hit` is written only when the cast hits.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                 RaycastHit& hit) const;
    bool Raycast(const Ray& ray, float maxDistance, LayerMask mask, RaycastHit& hit) const {
        return Raycast(ray.origin, ray.direction, maxDistance, mask, hit);
    }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::physics
