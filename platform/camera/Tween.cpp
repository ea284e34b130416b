/*
 * Moves transforms along straight lines on the world's clock and runs a callback on arrival.
 * MovePosition records an entry and makes sure a TweenDriver exists; the driver's Update calls
 * Advance, which writes the positions, drops finished entries and then runs the completions.
 * Cancelling only marks an entry finished, and the next Advance erases it. The static Tween
 * helpers forward to the per-world runner.
 */
#include "platform/camera/Tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace platform {
namespace {

// A fixed step summed on the clock can land a hair short of the end time; frames are far longer.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

TweenHandle TweenRunner::MovePosition(Transform& target, const Vector3& to, float duration,
                                      std::function<void()> onComplete) {
    // Checked before anything changes, so a rejected call leaves no driver or entry behind.
    if (!math::IsFinite(to) || !std::isfinite(duration))
        throw std::invalid_argument("Tween.MovePosition: the point and the duration must be finite");
    EnsureDriver();
    Entry entry{nextId_++, Ref<Transform>(target), target.position(), to, world_.clock().time,
                duration,  std::move(onComplete)};
    tweens_.push_back(std::move(entry));
    return {tweens_.back().id};
}

bool TweenRunner::IsPlaying(TweenHandle tween) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Entry& e) { return e.id == tween.id && !e.finished; });
}

// The entry stays in the list, still included in Count, until the next Advance; clearing
// onComplete releases what the callback captured at once.
bool TweenRunner::Cancel(TweenHandle tween) {
    for (Entry& e : tweens_) {
        if (e.id == tween.id && !e.finished) {
            e.finished = true;
            e.onComplete = nullptr;
            return true;
        }
    }
    return false;
}

int TweenRunner::CancelAll(const Transform& target) {
    int cancelled = 0;
    for (Entry& e : tweens_) {
        if (!e.finished && e.target.Get() == &target) {
            e.finished = true;
            e.onComplete = nullptr;
            ++cancelled;
        }
    }
    return cancelled;
}

void TweenRunner::Advance(double now) {
    // Callbacks wait until the loop is over, because one that starts a tween may make tweens_
    // reallocate and leave the reference `e` dangling.
    std::vector<std::function<void()>> completions;
    // Tweens started by a completion wait for the next update.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = tweens_[i];
        if (e.finished)
            continue;
        Transform* target = e.target.Get();
        if (target == nullptr) {
            e.finished = true;  // its object is gone: nothing to move, nothing completed
            continue;
        }
        const double elapsed = now - e.startTime;
        // A 1 second tween at elapsed 0.9999995 counts as arrived, rather than waiting one more
        // frame. The end point is written directly, so no rounding is left in it.
        if (e.duration <= 0 || elapsed + kTimeTolerance >= e.duration) {
            target->SetPosition(e.to);
            e.finished = true;
            if (e.onComplete)
                completions.push_back(std::move(e.onComplete));
        } else {
            // From x = 2 to x = 6 over 2 seconds, an elapsed 0.5 gives t = 0.25 and x = 3.
            const float t = static_cast<float>(elapsed / e.duration);
            target->SetPosition(e.from + (e.to - e.from) * t);
        }
    }
    // remove_if keeps the order, so the last started tween still writes last. Erasing before the
    // callbacks means that IsPlaying is already false for a tween inside its own completion.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Entry& e) { return e.finished; }),
                  tweens_.end());
    for (auto& complete : completions)
        complete();
}

void TweenRunner::EnsureDriver() {
    // The reference goes empty if the driver is destroyed, and the next MovePosition then makes a
    // new one.
    if (driver_)
        return;
    // The persistent scene comes last in the world's scenes: tweens survive scene loads and
    // advance after the scenes' own components.
    Scene* persistent = world_.Scenes().back();
    GameObject& object = persistent->CreateObject("[Tweens]");
    driver_ = Ref<Component>(object.AddComponent<TweenDriver>());
}

void TweenDriver::Update() {
    if (auto* runner = world().FindService<TweenRunner>())
        runner->Advance(world().clock().time);
}

TweenHandle Tween::MovePosition(Transform& target, const Vector3& to, float duration,
                                std::function<void()> onComplete) {
    return target.world().Service<TweenRunner>().MovePosition(target, to, duration, std::move(onComplete));
}

// Looks the runner up without creating it. Ids are counted per runner, so a handle has meaning
// only in the world whose runner issued it.
bool Tween::IsPlaying(TweenHandle tween) {
    auto* runner = World::Current().FindService<TweenRunner>();
    return runner != nullptr && runner->IsPlaying(tween);
}

bool Tween::Cancel(TweenHandle tween) {
    auto* runner = World::Current().FindService<TweenRunner>();
    return runner != nullptr && runner->Cancel(tween);
}

}  // namespace platform
