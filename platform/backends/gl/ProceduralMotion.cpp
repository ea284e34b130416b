/*
 * Turns animator parameters into movement in two stages. Update advances one State per animator
 * found and uses up its triggers; LocalOffset only reads that state, at the time the last Update
 * stored, so Update has to run first in a frame.
 */
#include "platform/backends/gl/ProceduralMotion.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/World.h"

namespace platform::gl {
namespace {

constexpr float kStrideLength = 0.9f;  // scene units walked per step cycle
constexpr float kFullBobSpeed = 2.0f;  // speed at which the bob is at its full height

float SmoothStep(float t) {
    t = math::Clamp01(t);
    return t * t * (3 - 2 * t);
}

}  // namespace

// Index in the upper half, generation in the lower, so a reused index with a new generation starts
// with fresh state.
std::uint64_t ProceduralMotion::Key(const Animator& animator) {
    const ObjectId id = animator.Id();
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

void ProceduralMotion::Update(World& world, double now) {
    ++updates_;
    for (Animator* animator : world.FindObjectsOfType<Animator>()) {
        auto [it, made] = states_.try_emplace(Key(*animator));
        State& s = it->second;
        if (made)
            s.lastTime = now;
        // A clock that steps back counts as no time passed.
        const float dt = static_cast<float>(std::max(0.0, now - s.lastTime));
        s.lastTime = now;
        s.now = now;
        s.seenAt = updates_;

        // The trigger is consumed before dieStart is tested, so a repeated Die is used up without
        // restarting the fall. Handling Die first also lets it win over an Attack in the same
        // update.
        if (animator->HasTrigger("Die") && animator->ConsumeTrigger("Die") && !s.dieStart)
            s.dieStart = now;
        if (animator->HasTrigger("Attack") && animator->ConsumeTrigger("Attack") && !s.dieStart)
            s.attackStart = now;

        const float speed = animator->HasFloat("Speed") ? std::max(0.0f, animator->GetFloat("Speed")) : 0.0f;
        const float target = s.dieStart ? 0.0f : math::Clamp01(speed / kFullBobSpeed);
        // Closes dt * 8 of the gap, about 13% at 60 updates a second; the clamp prevents overshoot
        // after a gap longer than 0.125 s.
        s.walkAmount += (target - s.walkAmount) * math::Clamp01(dt * 8);
        // Each 0.9 units walked adds pi, which is one bob; wrapping at 2 pi keeps the float
        // precise.
        s.walkPhase = std::fmod(s.walkPhase + speed * dt * math::kPi / kStrideLength, 2 * math::kPi);
    }
    // Forget animators that are gone or hidden; one shown again starts afresh.
    std::erase_if(states_, [&](const auto& entry) { return entry.second.seenAt != updates_; });
}

glm::mat4 ProceduralMotion::LocalOffset(const Animator& animator) const {
    const auto it = states_.find(Key(animator));
    if (it == states_.end())
        return glm::mat4(1);
    const State& s = it->second;
    glm::mat4 offset(1);
    if (s.dieStart) {
        // Halfway, at 0.25 s, the tilt is 45 degrees; SmoothStep's clamp then holds it at 90.
        const float t = SmoothStep(static_cast<float>((s.now - *s.dieStart) / kDieSeconds));
        // Tipping about +x by a positive angle takes the top (+y) forward (+z).
        return glm::rotate(offset, t * 0.5f * math::kPi, Vector3(1, 0, 0));
    }
    if (s.attackStart) {
        // attackStart stays set after the lunge, so the range test is what ends it.
        const double t = (s.now - *s.attackStart) / kAttackSeconds;
        if (t >= 0 && t < 1) {
            const float lunge = std::sin(static_cast<float>(t) * math::kPi);
            offset = glm::translate(offset, Vector3(0, 0, kLungeDistance * lunge));
            offset = glm::rotate(offset, 0.2f * lunge, Vector3(1, 0, 0));
        }
    }
    if (s.walkAmount > 0.001f) {
        const float bob = std::abs(std::sin(s.walkPhase)) * kBobHeight * s.walkAmount;
        // The signed sine leans to alternate sides, one lean per bob.
        const float sway = std::sin(s.walkPhase) * 0.06f * s.walkAmount;
        offset = glm::translate(offset, Vector3(0, bob, 0));
        offset = glm::rotate(offset, sway, Vector3(0, 0, 1));
    }
    return offset;
}

}  // namespace platform::gl
