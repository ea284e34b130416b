#pragma once
// Draws the burst of every ParticleEffect that is playing: `count` soft round particles of its
// colour flying out from where it was played at `speed`, slowing to a stop and fading over its
// `lifetime`. Each particle's direction comes from a hash of its index and the play, so a burst
// looks the same every time a frame is drawn (screenshots repeat exactly).

#include <memory>
#include <vector>

#include "platform/backends/gl/GlMesh.h"
#include "platform/backends/gl/GlProgram.h"
#include "platform/backends/gl/RenderView.h"

namespace platform {
class World;
}

namespace platform::gl {

class ParticleRenderer {
public:
    static constexpr float kParticleSize = 0.14f;  // scene units across at the start
    static constexpr int kMaxParticlesPerBurst = 512;

    ParticleRenderer();
    ~ParticleRenderer();

    // Draws at the clock time `now` into the bound framebuffer (depth tested, not written).
    void Draw(World& world, const RenderView& view, double now);

private:
    std::unique_ptr<GlProgram> program_;
    std::unique_ptr<GlStreamBuffer> buffer_;
    std::vector<float> vertices_;
};

}  // namespace platform::gl
