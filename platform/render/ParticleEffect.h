#pragma once
// A burst of particles played where its object stands (the hand's put-down puff, a shot's flash,
// an explosion). Headless keeps only the plays; the desktop draws a burst of `count` particles of
// `color` flying out at `speed` for `lifetime` seconds from the position of each play.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {

class ParticleEffect final : public Component {
    SKYHAND_COMPONENT(ParticleEffect)

public:
    Color color{1, 1, 1, 1};
    int count = 16;
    float lifetime = 0.6f;  // seconds
    float speed = 2;        // scene units per second
    // Plays once when the object first takes part in a frame (effects left behind by copies).
    bool playOnAwake = false;

    void Fields(Archive& ar) override {
        ar("color", color);
        ar("count", count);
        ar("lifetime", lifetime);
        ar("speed", speed);
        ar("playOnAwake", playOnAwake);
    }
    void OnStart() override;

    // Starts a new burst at the object's current position. Like an engine's particle system, an
    // effect whose object is hidden does not play: show the object first.
    void Play();
    // Ends the current burst early.
    void Stop() { stopped_ = true; }
    // A burst started less than `lifetime` seconds ago and not stopped.
    bool IsPlaying() const;

    std::uint32_t PlayCount() const { return playCount_; }
    double LastPlayTime() const { return lastPlayTime_; }
    Vector3 LastPlayPosition() const { return lastPlayPosition_; }

private:
    std::uint32_t playCount_ = 0;
    double lastPlayTime_ = 0;
    Vector3 lastPlayPosition_{0};
    bool stopped_ = true;
};

}  // namespace platform
