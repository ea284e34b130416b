#include "platform/physics/components/PhysicsWorld.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

// The collider's id rides in the collision world's user value, so a hit finds its component
// through the liveness table and never through a dangling pointer.
std::uint64_t PackId(ObjectId id) {
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

ObjectId UnpackId(std::uint64_t value) {
    return {static_cast<std::uint32_t>(value >> 32), static_cast<std::uint32_t>(value & 0xFFFFFFFFu)};
}

bool SamePose(const physics::ColliderPose& a, const physics::ColliderPose& b) {
    return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
}

std::string Describe(const Collider& collider) {
    return std::string(collider.TypeName()) + " on '" + collider.gameObject().name + "'";
}

}  // namespace

PhysicsWorld::~PhysicsWorld() {
    // Colliders that outlive the service (never in a normal world, where services go last) must
    // not call back into it.
    for (Collider* c : colliders_)
        c->physicsWorld_ = nullptr;
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider.physicsWorld_ == this)
        return;
    if (collider.physicsWorld_ != nullptr)
        collider.physicsWorld_->Unregister(collider);
    collider.physicsWorld_ = this;
    collider.registryIndex_ = colliders_.size();
    collider.handle_ = {};
    collider.shapeBroken_ = false;
    colliders_.push_back(&collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.physicsWorld_ != this)
        return;
    world_.Remove(collider.handle_);
    collider.handle_ = {};
    const std::size_t index = collider.registryIndex_;
    colliders_[index] = colliders_.back();
    colliders_[index]->registryIndex_ = index;
    colliders_.pop_back();
    collider.physicsWorld_ = nullptr;
}

void PhysicsWorld::Sync(physics::LayerMask mask) {
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        SyncOne(*colliders_[i], mask);
}

void PhysicsWorld::SyncOne(Collider& c, physics::LayerMask mask) {
    const GameObject& object = c.gameObject();
    const int layer = object.layer;
    // A layer change goes through whatever the mask, or casts on the old layer would still hit.
    if (c.handle_ && layer != c.pushedLayer_) {
        c.pushedLayer_ = layer;
        ++pushes_;
        if (layer >= 0 && layer < physics::kMaxLayers) {
            world_.SetLayer(c.handle_, layer);
        } else if (c.pushedEnabled_) {
            world_.SetEnabled(c.handle_, false);  // no layer: answers no ray
            c.pushedEnabled_ = false;
        }
    }
    if (!mask.Contains(layer))
        return;  // also skips layers outside 0..31, which no mask contains

    const bool shown = c.enabled() && object.activeInHierarchy();
    if (!shown) {
        if (c.handle_ && c.pushedEnabled_) {
            world_.SetEnabled(c.handle_, false);
            c.pushedEnabled_ = false;
            ++pushes_;
        }
        return;
    }

    const physics::ColliderPose pose{c.transform().position(), c.transform().rotation(),
                                     c.transform().lossyScale()};
    const Collider::ShapeKey key = c.Key();
    const bool shapeChanged = key != c.pushedKey_ || c.center != c.pushedCenter_;
    if (c.shapeBroken_ && !shapeChanged)
        return;  // still the fields that could not be built; warned once already

    if (!c.handle_ || shapeChanged) {
        c.pushedKey_ = key;
        c.pushedCenter_ = c.center;
        try {
            const physics::ColliderShape shape = c.Shape();
            if (!c.handle_) {
                physics::ColliderDesc desc;
                desc.shape = shape;
                desc.center = c.center;
                desc.pose = pose;
                desc.layer = layer;
                desc.enabled = true;
                desc.userValue = PackId(c.Id());
                c.handle_ = world_.Add(desc);
                c.pushedPose_ = pose;
                c.pushedLayer_ = layer;
                c.pushedEnabled_ = true;
            } else {
                world_.SetShape(c.handle_, shape, c.center);
            }
            c.shapeBroken_ = false;
            ++pushes_;
        } catch (const std::invalid_argument& e) {
            // A bad size set at run time must not stop every later cast: the collider stays out
            // until its fields change.
            Log::Warning(Describe(c) + " answers no ray: " + e.what());
            c.shapeBroken_ = true;
            if (c.handle_ && c.pushedEnabled_) {
                world_.SetEnabled(c.handle_, false);
                c.pushedEnabled_ = false;
            }
            return;
        }
    }
    if (!SamePose(pose, c.pushedPose_)) {
        world_.SetPose(c.handle_, pose);
        c.pushedPose_ = pose;
        ++pushes_;
    }
    if (!c.pushedEnabled_) {
        world_.SetEnabled(c.handle_, true);
        c.pushedEnabled_ = true;
        ++pushes_;
    }
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           physics::LayerMask mask, RaycastHit& hit) {
    Sync(mask);
    physics::RaycastHit raw;
    if (!world_.Raycast(origin, direction, maxDistance, mask, raw))
        return false;
    auto* collider = dynamic_cast<Collider*>(Object::Find(UnpackId(raw.userValue)));
    if (collider == nullptr)
        return false;  // cannot happen while components unregister on destruction
    hit.point = raw.point;
    hit.normal = raw.normal;
    hit.distance = raw.distance;
    hit.collider = Ref<Collider>(collider);
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      physics::LayerMask mask, RaycastHit& hit) {
    return World::Current().Service<PhysicsWorld>().Raycast(origin, direction, maxDistance, mask, hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      physics::LayerMask mask) {
    RaycastHit ignored;
    return Raycast(origin, direction, maxDistance, mask, ignored);
}

}  // namespace platform
