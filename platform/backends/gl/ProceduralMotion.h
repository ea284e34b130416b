#pragma once
// Simple motion made from each Animator's parameters, in place of authored animation clips:
//   "Speed" (scene units per second) — a walking bob, faster and higher with speed;
//   "Attack" trigger — a short lunge forward and back (0.3 s);
//   "Die" trigger — the body tips forward about its right axis, 90 degrees over 0.5 s, and stays.
// The renderer takes the triggers with ConsumeTrigger(), as an animation controller's transition
// would. Motion runs on the frame clock, so a screenshot after N frames always looks the same.
// The offset is applied about the Animator's object (a unit's root, at its feet) to every mesh
// below it.

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "platform/math/Math.h"

namespace platform {
class Animator;
class World;
}  // namespace platform

namespace platform::gl {

class ProceduralMotion {
public:
    static constexpr double kAttackSeconds = 0.3;
    static constexpr double kDieSeconds = 0.5;
    static constexpr float kLungeDistance = 0.35f;
    static constexpr float kBobHeight = 0.08f;

    // Takes the shown animators' triggers and moves their motion to the clock time `now`.
    void Update(World& world, double now);
    // The animator's current offset in its object's local space (identity when it has none).
    glm::mat4 LocalOffset(const Animator& animator) const;

private:
    struct State {
        double lastTime = 0;
        float walkPhase = 0;   // radians of the step cycle
        float walkAmount = 0;  // 0..1, eased towards the speed so starts and stops are smooth
        std::optional<double> attackStart;
        std::optional<double> dieStart;
        double now = 0;
        std::uint64_t seenAt = 0;
    };
    static std::uint64_t Key(const Animator& animator);

    std::unordered_map<std::uint64_t, State> states_;
    std::uint64_t updates_ = 0;
};

}  // namespace platform::gl
