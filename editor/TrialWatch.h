#pragma once
// How a try of a level goes, read from the game's world after each frame: the level's result once
// its game root shows one, the game seconds from the level's start, the heroes left. The try is
// over when the game moves on from the result (the result window's button reloads the level or
// starts the next), or when it is stopped before a result.

#include <optional>
#include <string>

namespace platform {
class World;
}

namespace editor {

struct TrialOutcome {
    std::string result;  // "won", "lost", or "stopped" before a result
    double seconds = 0;  // game seconds from the level's start to the result (or the stop)
    int heroesLeft = 0;  // living heroes then (hostages still waiting not counted)

    // "won in 41.3 s, 2 heroes left"
    std::string Describe() const;
};

class TrialWatch {
public:
    void AfterFrame(platform::World& world);
    // Ends the try now: with the result when it is shown, else as "stopped".
    void Stop(platform::World& world);
    // Once the try is over.
    const std::optional<TrialOutcome>& outcome() const { return outcome_; }

private:
    std::optional<double> levelStart_;
    double now_ = 0;
    std::optional<TrialOutcome> result_;  // the level's result, while its window is up
    std::optional<TrialOutcome> outcome_;
};

}  // namespace editor
