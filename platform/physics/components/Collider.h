#pragma once
// Collider components: the shapes a scene object answers ray casts with.
//
// A collider is on its GameObject's layer and follows its transform. It answers no ray while its
// object is hidden or the component is disabled, and is gone once destroyed. The physics world
// (PhysicsWorld.h) brings each collider up to date lazily, right before a cast that could meet
// it, so moving, hiding, re-layering or resizing an object needs no call of its own.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"

namespace platform {

class PhysicsWorld;

// Base of the collider components; not a component type of its own in scene files.
class Collider : public Component {
public:
    Vector3 center{0};  // offset of the shape from the object's origin, in its local space

    ~Collider() override;
    void OnCreate() override;
    void OnDestroy() override;

    // The shape in the object's local space, built from the editor fields. Throws
    // std::invalid_argument naming the field when the fields describe no usable shape.
    virtual physics::ColliderShape Shape() const = 0;

    // What is wrong with the fields, as "Type.field: problem", or empty when the shape is usable.
    // Level tools call this to report bad colliders before a game runs.
    std::string Problem() const;

    // The collision world's handle, empty until the first cast that brought it in.
    physics::ColliderHandle handle() const { return handle_; }

protected:
    // A cheap fingerprint of the shape fields: when it changes the shape is rebuilt.
    struct ShapeKey {
        Vector4 numbers{0};
        std::string name;
        std::uint64_t revision = 0;
        bool operator==(const ShapeKey&) const = default;
    };
    virtual ShapeKey Key() const = 0;

private:
    friend class PhysicsWorld;

    PhysicsWorld* physicsWorld_ = nullptr;
    std::size_t registryIndex_ = 0;
    physics::ColliderHandle handle_;
    // What the collision world was last told, so a sync pushes only what changed.
    physics::ColliderPose pushedPose_;
    ShapeKey pushedKey_;
    Vector3 pushedCenter_{0};
    int pushedLayer_ = 0;
    bool pushedEnabled_ = false;
    bool shapeBroken_ = false;  // the pushed key could not be built; retried when it changes
};

// A box of `size` (whole lengths along the local axes), centred at `center`.
class BoxCollider final : public Collider {
    SKYHAND_COMPONENT(BoxCollider)

public:
    Vector3 size{1, 1, 1};

    void Fields(Archive& ar) override {
        ar("size", size);
        ar("center", center);
    }
    physics::ColliderShape Shape() const override;

protected:
    ShapeKey Key() const override { return {Vector4(size, 0), {}, 0}; }
};

class SphereCollider final : public Collider {
    SKYHAND_COMPONENT(SphereCollider)

public:
    float radius = 0.5f;

    void Fields(Archive& ar) override {
        ar("radius", radius);
        ar("center", center);
    }
    physics::ColliderShape Shape() const override;

protected:
    ShapeKey Key() const override { return {Vector4(radius, 0, 0, 0), {}, 0}; }
};

// A capsule along the local y axis; `height` runs from the tip of one cap to the other.
class CapsuleCollider final : public Collider {
    SKYHAND_COMPONENT(CapsuleCollider)

public:
    float radius = 0.5f;
    float height = 2.0f;

    void Fields(Archive& ar) override {
        ar("radius", radius);
        ar("height", height);
        ar("center", center);
    }
    physics::ColliderShape Shape() const override;

protected:
    ShapeKey Key() const override { return {Vector4(radius, height, 0, 0), {}, 0}; }
};

// Triangles: a named primitive ("box": the unit cube centred on the origin; "plane": the unit
// square in the x-z plane at y = 0) or, with an empty `mesh`, the `vertices` and `indices` given
// (three indices per triangle). Both faces of a triangle answer rays.
class MeshCollider final : public Collider {
    SKYHAND_COMPONENT(MeshCollider)

public:
    std::string mesh = "box";
    std::vector<Vector3> vertices;
    std::vector<int> indices;

    void Fields(Archive& ar) override {
        ar("mesh", mesh);
        ar("vertices", vertices);
        ar("indices", indices);
        ar("center", center);
    }
    physics::ColliderShape Shape() const override;

    // Replaces the explicit triangles. Changing `vertices` or `indices` in place is seen only by
    // their counts; call this (or MarkMeshChanged) so the collider is rebuilt.
    void SetTriangles(std::vector<Vector3> newVertices, std::vector<int> newIndices);
    void MarkMeshChanged() { ++revision_; }

protected:
    ShapeKey Key() const override {
        return {Vector4(static_cast<float>(vertices.size()), static_cast<float>(indices.size()), 0, 0), mesh,
                revision_};
    }

private:
    std::uint64_t revision_ = 0;
};

}  // namespace platform
