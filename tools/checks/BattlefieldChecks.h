#pragma once
// Checks, after a frame, that the battlefield is sound: no unit stands inside a rock, wall or
// plateau, none is off the navigation mesh or at a non-finite place, no two living units stand
// on one point for longer than a moment, and every health is within its bounds. The randomised
// battle tests and the play lab run it after every frame of thousands of seeded fights; each
// problem comes back as one line naming the unit, where it is and what is wrong.
//
//   BattlefieldChecks checks(world);
//   world.Step();
//   for (const std::string& problem : checks.AfterFrame()) ...
//
// A unit in the hand, or in the Flying state, is in the air and only checked for finite values.
// Dead units keep their last place and are checked for health only.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/World.h"

class Character;
namespace platform {
class BoxCollider;
}

struct BattlefieldCheckSettings {
    // Two living units whose centres are nearer than this (across, ignoring height) share a point.
    float sharedPointDistance = 0.25f;
    // ...and may do so for this long (game seconds) before it counts: units dropped on one
    // another or squeezed in a crowd need a moment to be pushed apart.
    float sharedPointGrace = 1.0f;
    // A unit's centre must be at least this far inside an obstacle to count as in it; the body's
    // edge may brush a wall.
    float obstacleMargin = 0.05f;
    // How far (across, and up or down) the nearest navmesh point may be from a standing unit.
    float meshTolerance = 0.3f;
};

class BattlefieldChecks {
public:
    explicit BattlefieldChecks(platform::World& world, BattlefieldCheckSettings settings = {});

    // Every problem of the frame just played, one line each; empty when the battlefield is sound.
    // Call once per frame: the shared-point check counts the time between calls.
    std::vector<std::string> AfterFrame();

    // The single checks, for tests that look at one unit.
    bool IsInsideObstacle(const platform::Vector3& position, std::string* obstacleName = nullptr) const;
    bool IsOnMesh(const platform::Vector3& position) const;
    static bool HealthInBounds(const Character& unit);

private:
    using Boxes = std::vector<const platform::BoxCollider*>;
    // The enabled box colliders of the scenery layers: gathered once per frame, since finding
    // components walks every object of the world.
    Boxes SceneryBoxes() const;
    bool IsInsideObstacle(const platform::Vector3& position, const Boxes& boxes,
                          std::string* obstacleName) const;
    void CheckUnit(const Character& unit, bool inAir, const Boxes& boxes,
                   std::vector<std::string>& problems) const;
    void CheckSharedPoints(const std::vector<const Character*>& standing, std::vector<std::string>& problems);

    platform::World& world_;
    BattlefieldCheckSettings settings_;
    float lastTime_ = -1;
    // How long each pair of units (by address, in roster order) has shared a point.
    std::map<std::pair<const Character*, const Character*>, float> sharedSince_;
};
