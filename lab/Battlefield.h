#pragma once
// What the lab knows of a level's ground: its scenery (the box colliders on the "Ground" and
// "Obstacle" layers: the floor, and the rocks, walls and plateaus rising above it) and its
// navigation mesh. Read once the level is loaded; the players ask it where a unit
// may land, the checks whether a unit stands where it may.

#include <optional>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform {
class World;
class NavWorld;
}  // namespace platform

namespace lab {

struct ObstacleBox {
    std::string name;
    platform::Vector3 center{0};
    platform::Quaternion rotation{1, 0, 0, 0};
    platform::Vector3 halfSize{0};

    // Whether `point` lies inside the box by more than `margin` on every side.
    bool Contains(const platform::Vector3& point, float margin) const;
};

class Battlefield {
public:
    // Reads the shown obstacles of the world now.
    explicit Battlefield(platform::World& world);

    // A box whose top is at most this high is floor.
    static constexpr float kFloorTop = 0.05f;

    const std::vector<ObstacleBox>& obstacles() const { return obstacles_; }
    const std::vector<ObstacleBox>& floors() const { return floors_; }
    // The obstacle that `point` is inside of (by more than `margin`), or nullptr.
    const ObstacleBox* ObstacleAt(const platform::Vector3& point, float margin = 0.1f) const;
    // The nearest navigation mesh point to `point`, when one is within `reach` across and half
    // a metre up or down.
    std::optional<platform::Vector3> MeshPointNear(const platform::Vector3& point, float reach) const;
    // Somewhere a dropped unit stands soundly: on the mesh, outside every obstacle (as the
    // battlefield checks see it).
    bool CanLand(const platform::Vector3& point) const;

private:
    platform::World& world_;
    std::vector<ObstacleBox> obstacles_;
    std::vector<ObstacleBox> floors_;
};

}  // namespace lab
