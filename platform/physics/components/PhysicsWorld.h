#pragma once
// The per-world service of the collider components: one CollisionWorld with a collider for each
// registered component, brought up to date lazily before each ray cast.
//
// Before a cast, every registered collider whose object's layer is in the cast's mask is synced:
// its layer, whether it is shown and enabled, its shape fields and its world pose are compared
// with what the collision world last heard, and only differences are pushed. Colliders on other
// layers are not touched, so a line-of-sight cast against "Ground" costs only the ground's
// colliders however many units stand on the field.

#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/physics/CollisionWorld.h"
#include "platform/physics/components/Collider.h"

namespace platform {

class World;

// What a component-level cast hit.
struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0};  // unit length, facing the ray
    float distance = 0;
    Ref<Collider> collider;

    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

class PhysicsWorld {
public:
    PhysicsWorld() = default;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // Called by the collider components (OnCreate, OnDestroy); registering twice is harmless.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    std::size_t ColliderCount() const { return colliders_.size(); }

    // Brings the colliders on the mask's layers up to date with their objects.
    void Sync(physics::LayerMask mask);

    // The nearest collider on a layer of `mask` within maxDistance (kInfiniteDistance for no limit).
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, physics::LayerMask mask,
                 RaycastHit& hit);

    const physics::CollisionWorld& collisionWorld() const { return world_; }

    // Pushes made to the collision world since start, for benchmarks.
    std::uint64_t PushCount() const { return pushes_; }

private:
    void SyncOne(Collider& collider, physics::LayerMask mask);

    physics::CollisionWorld world_;
    std::vector<Collider*> colliders_;
    std::uint64_t pushes_ = 0;
};

// The physics of the current world, the way game code casts rays.
class Physics {
public:
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        physics::LayerMask mask, RaycastHit& hit);
    static bool Raycast(const physics::Ray& ray, float maxDistance, physics::LayerMask mask,
                        RaycastHit& hit) {
        return Raycast(ray.origin, ray.direction, maxDistance, mask, hit);
    }
    // Whether anything on the mask's layers lies on the ray within maxDistance.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        physics::LayerMask mask);
};

}  // namespace platform
