/*
 * Inspects the units of a world after a frame and returns its findings as lines of text.
 * AfterFrame gathers the scenery boxes once, runs CheckUnit on each unit, then hands those alive
 * and on the ground to CheckSharedPoints. Only that last step remembers anything between calls,
 * namely the previous game time and how long each close pair has been together; the other checks
 * look at the present state alone.
 */
#include "tools/checks/BattlefieldChecks.h"

#include <cmath>
#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/navigation/components/NavigationAgent.h"
#include "platform/navigation/components/NavigationSystem.h"
#include "platform/physics/Layers.h"
#include "platform/physics/components/Collider.h"
#include "units/Character.h"
#include "units/GOD.h"

using platform::Vector3;

namespace {

// The stream also prints inf and nan, which the report of a non-finite position needs.
std::string Where(const Vector3& p) {
    std::ostringstream text;
    text << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return text.str();
}

std::string Name(const Character& unit) {
    return "'" + unit.gameObject().name + "'";
}

// The layers whose boxes are solid scenery; unit bodies and pick colliders live elsewhere.
bool IsSceneryLayer(int layer) {
    return layer == platform::physics::LayerIndex("Ground") ||
           layer == platform::physics::LayerIndex("Obstacle");
}

}  // namespace

BattlefieldChecks::BattlefieldChecks(platform::World& world, BattlefieldCheckSettings settings)
    : world_(world), settings_(settings) {}

BattlefieldChecks::Boxes BattlefieldChecks::SceneryBoxes() const {
    Boxes boxes;
    for (const platform::BoxCollider* box : world_.FindObjectsOfType<platform::BoxCollider>()) {
        if (box->enabled() && IsSceneryLayer(box->gameObject().layer))
            boxes.push_back(box);
    }
    return boxes;
}

bool BattlefieldChecks::IsInsideObstacle(const Vector3& position, std::string* obstacleName) const {
    return IsInsideObstacle(position, SceneryBoxes(), obstacleName);
}

// Moves the point into each box's own space, where the box is aligned with the axes, so rotated
// boxes need no special case. The first box that holds the point gives the name; on a miss
// obstacleName is left untouched.
bool BattlefieldChecks::IsInsideObstacle(const Vector3& position, const Boxes& boxes,
                                         std::string* obstacleName) const {
    // A point a little above the feet: a unit standing on a box's top is not inside it.
    const Vector3 body = position + Vector3(0, 0.25f, 0);
    for (const platform::BoxCollider* box : boxes) {
        const platform::Transform& t = box->transform();
        // Absolute values let mirrored boxes through. A box flattened to zero on an axis has no
        // inside, and the division by scale below would fail on it.
        const Vector3 scale = glm::abs(t.lossyScale());
        if (scale.x <= 0 || scale.y <= 0 || scale.z <= 0)
            continue;
        const Vector3 local = t.InverseTransformPoint(body) - box->center;
        // The margin is in world units, so it is divided by the scale to match local ones. With
        // size 2, scale 4 and margin 0.05, half is 1 - 0.0125 = 0.9875, or 3.95 in the world. A
        // box thinner than twice the margin gets a negative half and holds no point.
        const Vector3 half = glm::abs(box->size) * 0.5f - settings_.obstacleMargin / scale;
        if (std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z) {
            if (obstacleName != nullptr)
                *obstacleName = box->gameObject().name;
            return true;
        }
    }
    return false;
}

bool BattlefieldChecks::IsOnMesh(const Vector3& position) const {
    const float d = settings_.meshTolerance;
    return platform::NavigationSystem::Of(world_).navWorld().NearestPointWithin(position, d, d).has_value();
}

bool BattlefieldChecks::HealthInBounds(const Character& unit) {
    const float health = unit.Health();
    if (std::isnan(health))
        return false;
    // Before it is woken a unit has not taken its template's health yet.
    if (!unit.isInited)
        return std::isfinite(health);
    // The killing hit may take health below zero (an explosion to minus infinity), and the
    // heroes' regeneration goes on raising a dead hero's health towards its maximum; a unit still
    // in play has some left, never more than its maximum.
    if (unit.CurrentState() == UnitState::Death)
        return health <= unit.MaxHealth();
    // With a maximum of 100, a unit in play passes at 100 and fails at 0, while a dead one passes
    // at -150.
    return health > 0 && health <= unit.MaxHealth();
}

void BattlefieldChecks::CheckUnit(const Character& unit, bool inAir, const Boxes& boxes,
                                  std::vector<std::string>& problems) const {
    const Vector3 p = unit.Position();
    // Comes first and ends the check, because the box and mesh tests mean nothing for such a
    // position.
    if (!platform::math::IsFinite(p)) {
        problems.push_back(Name(unit) + " is at a non-finite position " + Where(p));
        return;
    }
    if (!HealthInBounds(unit)) {
        std::ostringstream text;
        text << Name(unit) << " has health " << unit.Health() << " of " << unit.MaxHealth() << " in state "
             << static_cast<int>(unit.CurrentState());
        problems.push_back(text.str());
    }
    if (inAir || unit.CurrentState() == UnitState::Death)
        return;
    std::string obstacle;
    // The mesh is tried only when no obstacle holds the unit, so a misplaced unit gives one line
    // about its place, not two.
    if (IsInsideObstacle(p, boxes, &obstacle))
        problems.push_back(Name(unit) + " at " + Where(p) + " stands inside obstacle '" + obstacle + "'");
    else if (!IsOnMesh(p) && !(unit.Agent && unit.Agent->Jumping()))  // a jump leaves the mesh a moment
        problems.push_back(Name(unit) + " at " + Where(p) + " is off the navigation mesh");
}

void BattlefieldChecks::CheckSharedPoints(const std::vector<const Character*>& standing,
                                          std::vector<std::string>& problems) {
    const float now = platform::Time::time();
    // A negative lastTime_ marks the first call, which has no earlier frame to measure from and
    // adds no time. A clock that has gone back also adds nothing.
    const float elapsed = lastTime_ < 0 ? 0 : std::max(0.0f, now - lastTime_);
    lastTime_ = now;
    // Built anew on each call from the pairs that are close now, so a pair that parts even for one
    // frame starts again from zero.
    std::map<std::pair<const Character*, const Character*>, float> still;
    for (std::size_t i = 0; i < standing.size(); ++i) {
        // Visits each pair once, with the earlier unit first in the key. The caller's list must
        // keep its order between frames, or a pair would be looked up under the reversed key and
        // lose its time.
        for (std::size_t j = i + 1; j < standing.size(); ++j) {
            const Vector3 a = standing[i]->Position(), b = standing[j]->Position();
            // A height gap above 1 separates units that are at the same place seen from above.
            if (std::hypot(a.x - b.x, a.z - b.z) >= settings_.sharedPointDistance || std::abs(a.y - b.y) > 1)
                continue;
            const auto key = std::make_pair(standing[i], standing[j]);
            const auto found = sharedSince_.find(key);
            // With frames of 0.25 s and a grace of 1 s, a new pair counts 0.25, 0.5, 0.75 and 1,
            // and is reported at 1.25, then again on each call until it parts.
            const float shared = (found != sharedSince_.end() ? found->second : 0) + elapsed;
            still[key] = shared;
            if (shared > settings_.sharedPointGrace) {
                std::ostringstream text;
                text << Name(*standing[i]) << " and " << Name(*standing[j]) << " have shared the point "
                     << Where(a) << " for " << shared << " s";
                problems.push_back(text.str());
            }
        }
    }
    // Old addresses serve only as lookup keys and are not followed, so an entry may outlast its
    // unit until this replacement.
    sharedSince_ = std::move(still);
}

std::vector<std::string> BattlefieldChecks::AfterFrame() {
    std::vector<std::string> problems;
    const Character* carried = nullptr;
    // With no GOD in the world, or nothing in its hand, carried stays null and matches no unit.
    if (const GOD* hand = world_.FindFirstObjectOfType<GOD>())
        carried = hand->target.Get();
    std::vector<const Character*> standing;
    const Boxes boxes = SceneryBoxes();
    for (const Character* unit : world_.FindObjectsOfType<Character>()) {
        const bool inAir = unit == carried || unit->CurrentState() == UnitState::Flying;
        CheckUnit(*unit, inAir, boxes, problems);
        // Non-finite positions were reported by CheckUnit and must stay out of the pair check: a
        // NaN distance fails both of its comparisons, so the unit would seem to share a point with
        // others.
        if (!inAir && unit->CurrentState() != UnitState::Death && platform::math::IsFinite(unit->Position()))
            standing.push_back(unit);
    }
    CheckSharedPoints(standing, problems);
    return problems;
}
