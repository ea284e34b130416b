/*
 * Recomputes each playing burst from scratch every frame: no particle is stored, its place, size
 * and colour following from the clock, the effect's last play and the particle's index. Draw
 * gathers the camera-facing quads of the bursts into vertices_, a member so that its storage is
 * reused, and sends them in one draw call.
 */
#include "platform/backends/gl/ParticleRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/backends/gl/SceneShaders.h"
#include "platform/core/World.h"
#include "platform/render/ParticleEffect.h"

namespace platform::gl {
namespace {

// A well-mixed 32-bit hash (lowbias32), for stable per-particle randomness.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float Unit(std::uint32_t h) {
    // A float holds 24-bit integers exactly; the result runs from 0 to 1, both included.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// A direction over the upper part of the sphere: bursts on the ground spray up and out.
Vector3 Direction(std::uint32_t seed) {
    const float azimuth = Unit(Hash(seed)) * 2 * math::kPi;
    // Height runs from 0.15 to 1, so no particle heads downwards. The XOR constants draw further,
    // different numbers from the same seed.
    const float y = 0.15f + 0.85f * Unit(Hash(seed ^ 0x9e3779b9U));
    const float ring = std::sqrt(std::max(0.0f, 1 - y * y));
    // Lengths from 0.55 to 1 fill the burst; equal ones would leave a hollow shell.
    const float strength = 0.55f + 0.45f * Unit(Hash(seed ^ 0x85ebca6bU));
    return Vector3(ring * std::cos(azimuth), y, ring * std::sin(azimuth)) * strength;
}

}  // namespace

ParticleRenderer::ParticleRenderer()
    : program_(
          std::make_unique<GlProgram>("particles", shaders::kParticleVertex, shaders::kParticleFragment)),
      buffer_(std::make_unique<GlStreamBuffer>(std::initializer_list<int>{3, 4, 2})) {}

ParticleRenderer::~ParticleRenderer() = default;

void ParticleRenderer::Draw(World& world, const RenderView& view, double now) {
    vertices_.clear();
    const Vector3 right = view.Right();
    const Vector3 up = view.Up();
    for (const ParticleEffect* effect : world.FindObjectsOfType<ParticleEffect>()) {
        if (!effect->IsPlaying() || effect->lifetime <= 0)
            continue;
        const float life = effect->lifetime;
        // A clock before the play gives 0 and one past the end gives life, which keeps 1 -
        // progress from going negative in pow.
        const float t = std::clamp(static_cast<float>(now - effect->LastPlayTime()), 0.0f, life);
        const float progress = t / life;
        // Flies out at `speed` and slows evenly to a stop at the end of its life.
        const float travelled = effect->speed * (t - 0.5f * t * t / life);
        // Half the width, since the corners run from -1 to 1: 0.07 at the start, 0.035 at the end.
        const float size = kParticleSize * (1 - 0.5f * progress) * 0.5f;
        const float alpha = effect->color.a * std::pow(1 - progress, 1.5f);
        const Vector3 origin = effect->LastPlayPosition();
        const int count = std::clamp(effect->count, 0, kMaxParticlesPerBurst);
        for (int i = 0; i < count; ++i) {
            const std::uint32_t seed = Hash(static_cast<std::uint32_t>(i) * 747796405U + effect->PlayCount());
            const Vector3 centre = origin + Direction(seed) * travelled;
            const Vector2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
            for (const Vector2& c : corners) {
                const Vector3 p = centre + (right * c.x + up * c.y) * size;
                // Nine floats a vertex, in the 3, 4, 2 layout buffer_ was made with.
                vertices_.insert(vertices_.end(), {p.x, p.y, p.z, effect->color.r, effect->color.g,
                                                   effect->color.b, alpha, c.x, c.y});
            }
        }
    }
    if (vertices_.empty())
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_->Use();
    program_->Set("uViewProjection", view.ViewProjection());
    buffer_->Draw(GL_TRIANGLES, vertices_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace platform::gl
