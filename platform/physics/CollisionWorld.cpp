/*
 * Keeps colliders in reusable slots, mirrors them as static objects in a Bullet collision world
 * and casts rays against them. Changes to shape, pose or the enabled flag are stored in the slot
 * and then passed to Sync, which decides whether the Bullet shape is rebuilt and whether the
 * object belongs in the world. Raycast trims the ray to the broadphase's bounds, lets
 * NearestHitQuery test the candidates, and finds the hit collider's slot through the object's user
 * index. That index ties the two sides together, so a live collider must keep its slot number.
 */
#include "platform/physics/CollisionWorld.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/BulletShapes.h"

namespace platform::physics {
namespace {

btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

void CheckLayer(int layer) {
    if (layer < 0 || layer >= kMaxLayers)
        throw std::invalid_argument("collider layer " + std::to_string(layer) + " is outside 0.." +
                                    std::to_string(kMaxLayers - 1));
}

bool IsFinite(const ColliderPose& pose) {
    return math::IsFinite(pose.position) && math::IsFinite(pose.scale) && std::isfinite(pose.rotation.x) &&
           std::isfinite(pose.rotation.y) && std::isfinite(pose.rotation.z) && std::isfinite(pose.rotation.w);
}

// The Bullet object and shape sit behind pointers, so their addresses hold when `slots` grows; the
// address of the Collider itself does not.
struct Collider {
    // Outlives the collider: Remove carries it over, and Add raises it to at least 1, so 0 is free
    // to mean an empty handle.
    std::uint32_t generation = 0;
    bool live = false;

    ColliderShape shape;
    Vector3 center{0};
    ColliderPose pose;
    int layer = 0;
    bool enabled = true;
    std::uint64_t userValue = 0;

    detail::BulletShape bullet;
    Vector3 bulletScale{0};  // the scale `bullet` was made for
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
};

// Where the ray leaves the box [lo, hi], when it meets it within [0, maxDistance].
bool ExitDistance(const Vector3& origin, const Vector3& dir, float maxDistance, const Vector3& lo,
                  const Vector3& hi, float& exit) {
    // The stretch of ray inside the box starts as the whole ray and is narrowed axis by axis. From
    // x = -3 along +x, a box from -1 to 1 on each axis narrows 0..10 to 2..4, so the exit is 4.
    float tMin = 0, tMax = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them: it either misses outright or is
        // not limited by this axis, and the division is avoided.
        if (std::fabs(dir[axis]) < 1e-12f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis])
                return false;
            continue;
        }
        float t1 = (lo[axis] - origin[axis]) / dir[axis];
        float t2 = (hi[axis] - origin[axis]) / dir[axis];
        // A ray going down the axis meets the `hi` face first.
        if (t1 > t2)
            std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
            return false;
    }
    exit = tMax;
    return true;
}

}  // namespace

struct CollisionWorld::Impl {
    // Only ray queries run, so the dispatcher's contact pools can stay tiny.
    static btDefaultCollisionConstructionInfo SmallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 16;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 16;
        return info;
    }

    // These four are declared in order of dependence: the dispatcher points at the configuration
    // and the world at all three, so they must be built top down and destroyed bottom up.
    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    std::vector<Collider> slots;
    std::vector<std::uint32_t> freeSlots;
    std::size_t count = 0;
    // Colliders now in Bullet's world, while `count` takes in disabled and empty ones too. Raycast
    // returns early when it is zero.
    std::size_t inWorld = 0;

    // `slots` is destroyed before `world`, being declared after it, so the objects must leave
    // first or the world would be left with dangling pointers.
    ~Impl() {
        for (Collider& c : slots)
            TakeOut(c);
    }

    Collider* Find(ColliderHandle handle) {
        if (handle.generation == 0 || handle.slot >= slots.size())
            return nullptr;
        Collider& c = slots[handle.slot];
        // The `live` test matters because a removed slot keeps its generation until it is reused.
        // The pointer returned holds only until Add grows `slots`.
        return c.live && c.generation == handle.generation ? &c : nullptr;
    }

    // Leaves the shape in place, so a collider that is enabled again at the same scale needs no
    // rebuild.
    void TakeOut(Collider& c) {
        if (!c.inWorld)
            return;
        world.removeCollisionObject(c.object.get());
        c.inWorld = false;
        --inWorld;
    }

    // Brings Bullet's object in line with the collider's description: in the world only while it
    // is enabled, has something to hit and a finite pose.
    void Sync(Collider& c, bool shapeChanged) {
        // Moving or turning skips the rebuild. If only the position or rotation turns non-finite,
        // the shape is kept and `wanted` below takes the object out.
        if (shapeChanged || c.bulletScale != c.pose.scale) {
            // The object points at the old shape, which the assignment below destroys, so it must
            // be out of the world by then.
            TakeOut(c);
            if (IsFinite(c.pose)) {
                c.bullet = detail::MakeBulletShape(c.shape, c.pose.scale);
                c.bulletScale = c.pose.scale;
            } else {
                c.bullet = {};
                // Zero marks that nothing is built, so the next non-zero scale differs from it and
                // brings a rebuild.
                c.bulletScale = Vector3(0);
            }
        }
        const bool wanted = c.enabled && c.bullet.shape && IsFinite(c.pose);
        if (!wanted) {
            TakeOut(c);
            return;
        }
        const Quaternion rotation = glm::normalize(c.pose.rotation);
        // The offset takes the signed scale, even for primitives: a centre of (1, 0, 0) under an x
        // scale of -1 lands on the other side of the origin.
        const Vector3 position = c.pose.position + math::Rotate(rotation, c.center * c.pose.scale);
        btTransform transform;
        transform.setOrigin(ToBullet(position));
        transform.setRotation(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w));
        // Shape and transform go in before the object is added or its bounds are refreshed, since
        // Bullet computes the bounds from both.
        c.object->setCollisionShape(c.bullet.shape.get());
        c.object->setWorldTransform(transform);
        if (c.inWorld) {
            world.updateSingleAabb(c.object.get());
        } else {
            world.addCollisionObject(c.object.get());
            c.inWorld = true;
            ++inWorld;
        }
    }
};

namespace {

// Walks the colliders whose bounds the ray crosses and keeps the nearest hit on a wanted layer.
class NearestHitQuery final : public btBroadphaseRayCallback {
public:
    NearestHitQuery(const std::vector<Collider>& slots, const btVector3& from, const btVector3& to,
                    LayerMask mask)
        : slots_(slots), mask_(mask), nearest(from, to) {
        from_.setIdentity();
        from_.setOrigin(from);
        to_.setIdentity();
        to_.setOrigin(to);
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // The broadphase reads the inverse direction, signs and length when it tests its
            // tree's boxes, so they must be filled before rayTest. A zero component gets a huge
            // inverse in place of a division by zero.
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1 : 0;
        }
        // As `dir` has unit length, this is the segment's length: 5 for a ray from the origin to
        // (0, 0, 5).
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than a hit at the very start, so further candidates are passed
        // over.
        if (nearest.m_closestHitFraction == btScalar(0))
            return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const Collider& c = slots_[static_cast<std::size_t>(object->getUserIndex())];
        if (!mask_.Contains(c.layer))
            return true;
        // Set afresh for each candidate because `nearest` is shared: a sphere's flag must not
        // carry over to the next box.
        nearest.m_flags =
            c.bullet.roundConvex ? unsigned{btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest} : 0u;
        // `nearest` keeps the smallest fraction so far, so the order in which candidates arrive
        // does not matter.
        btCollisionWorld::rayTestSingle(from_, to_, object, object->getCollisionShape(),
                                        object->getWorldTransform(), nearest);
        return true;
    }

private:
    const std::vector<Collider>& slots_;
    LayerMask mask_;
    btTransform from_, to_;

public:
    btCollisionWorld::ClosestRayResultCallback nearest;
};

}  // namespace

CollisionWorld::CollisionWorld() : impl_(std::make_unique<Impl>()) {}
CollisionWorld::~CollisionWorld() = default;

ColliderHandle CollisionWorld::Add(const ColliderDesc& desc) {
    // Both checks come before a slot is taken, so a throw leaves the world as it was.
    detail::CheckShape(desc.shape);
    CheckLayer(desc.layer);

    std::uint32_t slot;
    if (!impl_->freeSlots.empty()) {
        slot = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(impl_->slots.size());
        impl_->slots.emplace_back();
    }
    // Taken only after emplace_back, which may move the whole vector.
    Collider& c = impl_->slots[slot];
    // Reusing a slot at generation 4 makes it 5, so handles from before no longer match. The wrap
    // goes to 1 because 0 means no collider.
    c.generation = c.generation == UINT32_MAX ? 1 : c.generation + 1;
    c.live = true;
    c.shape = desc.shape;
    c.center = desc.center;
    c.pose = desc.pose;
    c.layer = desc.layer;
    c.enabled = desc.enabled;
    c.userValue = desc.userValue;
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserIndex(static_cast<int>(slot));
    c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    ++impl_->count;
    impl_->Sync(c, true);
    return {slot, c.generation};
}

void CollisionWorld::Remove(ColliderHandle handle) {
    Collider* c = impl_->Find(handle);
    if (!c)
        return;
    // Must come before the reset below, which destroys the object the world points at.
    impl_->TakeOut(*c);
    const std::uint32_t generation = c->generation;
    *c = Collider{};
    c->generation = generation;
    impl_->freeSlots.push_back(handle.slot);
    --impl_->count;
}

bool CollisionWorld::Contains(ColliderHandle handle) const {
    return impl_->Find(handle) != nullptr;
}

std::size_t CollisionWorld::Count() const {
    return impl_->count;
}

void CollisionWorld::SetPose(ColliderHandle handle, const ColliderPose& pose) {
    if (Collider* c = impl_->Find(handle)) {
        c->pose = pose;
        impl_->Sync(*c, false);
    }
}

void CollisionWorld::SetShape(ColliderHandle handle, const ColliderShape& shape, const Vector3& center) {
    Collider* c = impl_->Find(handle);
    if (!c)
        return;
    // Checked before anything is stored, so a throw keeps the old shape. A stale handle has
    // returned by now, so it does not throw even for a bad shape.
    detail::CheckShape(shape);
    c->shape = shape;
    c->center = center;
    impl_->Sync(*c, true);
}

void CollisionWorld::SetLayer(ColliderHandle handle, int layer) {
    Collider* c = impl_->Find(handle);
    if (!c)
        return;
    CheckLayer(layer);
    // No Sync needed: the query reads the layer from the slot for every candidate.
    c->layer = layer;
}

void CollisionWorld::SetEnabled(ColliderHandle handle, bool enabled) {
    if (Collider* c = impl_->Find(handle)) {
        c->enabled = enabled;
        impl_->Sync(*c, false);
    }
}

void CollisionWorld::SetUserValue(ColliderHandle handle, std::uint64_t userValue) {
    if (Collider* c = impl_->Find(handle))
        c->userValue = userValue;
}

bool CollisionWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                             LayerMask mask, RaycastHit& hit) const {
    // Written as a negated comparison so that NaN is refused too; infinity passes.
    if (!math::IsFinite(origin) || !math::IsFinite(direction) || !(maxDistance > 0))
        return false;
    if (mask == LayerMask::None() || impl_->inWorld == 0)
        return false;
    const float length = math::Length(direction);
    // A finite direction can still have a length that overflows to infinity or vanishes to zero.
    if (!(length > 0) || !std::isfinite(length))
        return false;
    const Vector3 dir = direction / length;

    // Bullet casts a segment, so an unlimited ray ends just past the bounds of everything in it.
    btVector3 lo, hi;
    impl_->broadphase.getBroadphaseAabb(lo, hi);
    float exit = 0;
    if (!ExitDistance(origin, dir, maxDistance, FromBullet(lo) - Vector3(1), FromBullet(hi) + Vector3(1),
                      exit))
        return false;
    // With bounds ending at x = 20, an unlimited ray from 0 along +x leaves the padded box at 21
    // and is cast 22 long; with a maxDistance of 5 it is cast exactly 5.
    const float castLength = std::min(maxDistance, exit + 1.0f);
    if (!(castLength > 0))
        return false;

    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + dir * castLength);
    NearestHitQuery query(impl_->slots, from, to, mask);
    impl_->broadphase.rayTest(from, to, query);
    if (!query.nearest.hasHit())
        return false;

    const auto* object = query.nearest.m_collisionObject;
    const auto slot = static_cast<std::uint32_t>(object->getUserIndex());
    const Collider& c = impl_->slots[slot];
    // The fraction is of the segment actually cast, not of maxDistance: 0.25 of a cast of 22 is
    // 5.5.
    hit.distance = query.nearest.m_closestHitFraction * castLength;
    hit.point = origin + dir * hit.distance;
    const Vector3 normal = math::Normalized(FromBullet(query.nearest.m_hitNormalWorld));
    // Falls back to facing straight back along the ray, so the caller does not get a zero normal.
    hit.normal = normal == Vector3(0) ? -dir : normal;
    hit.userValue = c.userValue;
    hit.collider = {slot, c.generation};
    hit.layer = c.layer;
    return true;
}

}  // namespace platform::physics
