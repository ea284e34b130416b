/*
 * Ties collider components to the physics world and turns their editable fields into collision
 * shapes. Creation registers the component and destruction removes it, while the shape is built
 * later, when a cast's sync calls Shape. Each Shape validates its fields first and throws
 * std::invalid_argument with a message that starts with the field's name; the sync and Problem
 * both catch that and put their own context in front.
 */
#include "platform/physics/components/Collider.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/components/PhysicsWorld.h"

namespace platform {
namespace {

void RequireSize(float value, const char* field) {
    if (!std::isfinite(value) || value < 0)
        throw std::invalid_argument(std::string(field) + ": expected a finite size of 0 or more, got " +
                                    std::to_string(value));
}

void RequireSize(const Vector3& value, const char* field) {
    for (int i = 0; i < 3; ++i)
        RequireSize(value[i], field);
}

// Corner 5 is bits 1 and 4, so it lies at (0.5, -0.5, 0.5).
physics::MeshShape UnitBox() {
    physics::MeshShape shape;
    for (int i = 0; i < 8; ++i)
        shape.vertices.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    // Two triangles for each face, corners numbered by the bits x=1, y=2, z=4.
    shape.indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return shape;
}

physics::MeshShape UnitPlane() {
    physics::MeshShape shape;
    shape.vertices = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    shape.indices = {0, 2, 1, 0, 3, 2};
    return shape;
}

}  // namespace

// Covers a collider destroyed while still registered. Unregister touches only base-class fields,
// which matters because the derived part is already gone here.
Collider::~Collider() {
    if (physicsWorld_ != nullptr)
        physicsWorld_->Unregister(*this);
}

void Collider::OnCreate() {
    world().Service<PhysicsWorld>().Register(*this);
}

// Unregister clears physicsWorld_, so the destructor does not remove the collider a second time.
void Collider::OnDestroy() {
    if (physicsWorld_ != nullptr)
        physicsWorld_->Unregister(*this);
}

std::string Collider::Problem() const {
    try {
        // The shape is thrown away; only whether building it throws matters.
        Shape();
    } catch (const std::invalid_argument& e) {
        return std::string(TypeName()) + "." + e.what();
    }
    return {};
}

physics::ColliderShape BoxCollider::Shape() const {
    RequireSize(size, "size");
    return physics::BoxShape::FromSize(size);
}

physics::ColliderShape SphereCollider::Shape() const {
    RequireSize(radius, "radius");
    return physics::SphereShape{radius};
}

physics::ColliderShape CapsuleCollider::Shape() const {
    RequireSize(radius, "radius");
    RequireSize(height, "height");
    return physics::CapsuleShape{radius, height};
}

physics::ColliderShape MeshCollider::Shape() const {
    // A named primitive returns before vertices and indices are looked at, so their contents do
    // not matter then.
    if (mesh == "box")
        return UnitBox();
    if (mesh == "plane")
        return UnitPlane();
    if (!mesh.empty())
        throw std::invalid_argument("mesh: unknown mesh '" + mesh +
                                    "' (expected \"box\", \"plane\", or \"\" with vertices and indices)");
    if (indices.empty() || indices.size() % 3 != 0)
        throw std::invalid_argument("indices: expected three indices per triangle, got " +
                                    std::to_string(indices.size()));
    physics::MeshShape shape;
    shape.vertices = vertices;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (!math::IsFinite(vertices[i]))
            throw std::invalid_argument("vertices: vertex " + std::to_string(i) + " is not finite");
    }
    shape.indices.reserve(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const int index = indices[i];
        // Keeps out-of-range indices from reaching the shape, and also rejects an empty vertex
        // list, since no index can fit it.
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size())
            throw std::invalid_argument("indices: index " + std::to_string(index) + " at " +
                                        std::to_string(i) + " is not one of the " +
                                        std::to_string(vertices.size()) + " vertices");
        shape.indices.push_back(static_cast<std::uint32_t>(index));
    }
    return shape;
}

void MeshCollider::SetTriangles(std::vector<Vector3> newVertices, std::vector<int> newIndices) {
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    // Shape uses the explicit triangles only when the name is empty. The new revision changes Key
    // even if both counts stay the same, so the next sync that reaches this collider rebuilds it.
    mesh.clear();
    ++revision_;
}

}  // namespace platform
