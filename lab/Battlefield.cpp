/*
 * Sorts a level's scenery boxes into obstacles and floors once, at construction, and answers
 * questions about points from these lists and from the navigation mesh. The lists are a snapshot:
 * a box that moves afterwards keeps its old place in ObstacleAt, while MeshPointNear and CanLand
 * go back to the world on each call. The world is held by reference and has to outlive the object.
 */
#include "lab/Battlefield.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/navigation/components/NavigationSystem.h"
#include "platform/physics/Layers.h"
#include "platform/physics/components/Collider.h"
#include "tools/checks/BattlefieldChecks.h"

namespace lab {

bool ObstacleBox::Contains(const platform::Vector3& point, float margin) const {
    // Undoing the box's rotation reduces the test to three comparisons along its own axes. With a
    // half size of 1 and a margin of 0.1, a local x of 0.95 is outside.
    const platform::Vector3 local = glm::inverse(rotation) * (point - center);
    return std::abs(local.x) < halfSize.x - margin && std::abs(local.y) < halfSize.y - margin &&
           std::abs(local.z) < halfSize.z - margin;
}

Battlefield::Battlefield(platform::World& world) : world_(world) {
    // Scenery is the boxes on "Ground" and "Obstacle"; those rising above the floor are obstacles.
    const auto mask = platform::physics::LayerMask::GetMask({"Ground", "Obstacle"});
    for (platform::BoxCollider* box : world.FindObjectsOfType<platform::BoxCollider>()) {
        const platform::GameObject& object = box->gameObject();
        if (!mask.Contains(object.layer))
            continue;
        const platform::Transform& t = box->transform();
        ObstacleBox o;
        o.name = object.name;
        o.center = t.TransformPoint(box->center);
        o.rotation = t.rotation();
        // A mirrored box has a negative scale; without the abs its half size would be negative and
        // Contains could not be true.
        o.halfSize = glm::abs(box->size * t.lossyScale()) * 0.5f;
        (o.center.y + o.halfSize.y > kFloorTop ? obstacles_ : floors_).push_back(o);
    }
}

const ObstacleBox* Battlefield::ObstacleAt(const platform::Vector3& point, float margin) const {
    for (const ObstacleBox& o : obstacles_) {
        if (o.Contains(point, margin))
            return &o;
    }
    return nullptr;
}

std::optional<platform::Vector3> Battlefield::MeshPointNear(const platform::Vector3& point,
                                                            float reach) const {
    const platform::NavWorld& nav = platform::NavigationSystem::Of(world_).navWorld();
    return nav.NearestPointWithin(point, reach, 0.5f);
}

bool Battlefield::CanLand(const platform::Vector3& point) const {
    // Where the battlefield checks would find a unit standing there sound.
    const BattlefieldChecks checks(world_);
    return !checks.IsInsideObstacle(point) && checks.IsOnMesh(point);
}

}  // namespace lab
