#pragma once
// Linear position tweens: move a transform's world position from where it is to a point over a
// duration of game time, the way the camera glides to the next step of a level.
//
//     Tween::MovePosition(camera.transform(), {x, nextHeight, z}, 1.0f);
//
// Tweens advance once per frame in the Update phase, after the scenes' components (their runner
// is a component kept across scene loads). A tween's position at a frame is the straight line
// from its start to its end at (clock time - start time) / duration; at the first frame whose
// clock reaches start time + duration it is exactly at the end, and its completion runs. A tween
// started during a frame's Update phase starts from the frame's clock time.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace platform {

class Transform;
class World;

struct TweenHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TweenHandle&) const = default;
};

// Per-world service that owns and advances the tweens.
class TweenRunner {
public:
    explicit TweenRunner(World& world) : world_(world) {}
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // Starts a tween of target's world position to `to` over `duration` seconds (0 or less: it
    // arrives at the runner's next update). `onComplete` runs once on arrival, never when the
    // tween is cancelled or its transform is destroyed first. Throws std::invalid_argument for a
    // non-finite point or duration. Several tweens on one transform all run; the last started
    // writes last.
    TweenHandle MovePosition(Transform& target, const Vector3& to, float duration,
                             std::function<void()> onComplete = {});

    bool IsPlaying(TweenHandle tween) const;
    // Stops a tween where it is, without its completion; false when it was not playing.
    bool Cancel(TweenHandle tween);
    // Cancels every tween of the transform; returns how many.
    int CancelAll(const Transform& target);
    std::size_t Count() const { return tweens_.size(); }

    // Moves every tween to the clock time `now` (called by the runner component each frame).
    void Advance(double now);

private:
    friend class TweenDriver;

    struct Entry {
        std::uint64_t id;
        Ref<Transform> target;
        Vector3 from;
        Vector3 to;
        double startTime;
        float duration;
        std::function<void()> onComplete;
        bool finished = false;
    };
    void EnsureDriver();

    World& world_;
    std::vector<Entry> tweens_;
    std::uint64_t nextId_ = 1;
    Ref<Component> driver_;
};

// The component that advances the current world's tweens in the Update phase; made by the runner
// on first use in the scene kept across loads. Not for scene files.
class TweenDriver final : public Component {
    SKYHAND_COMPONENT(TweenDriver)

public:
    void Update() override;
};

// Static helpers on the current world's runner.
class Tween {
public:
    static TweenHandle MovePosition(Transform& target, const Vector3& to, float duration,
                                    std::function<void()> onComplete = {});
    static bool IsPlaying(TweenHandle tween);
    static bool Cancel(TweenHandle tween);
};

}  // namespace platform
