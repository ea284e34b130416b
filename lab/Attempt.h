#pragma once
// One lab attempt: a level played once from a fresh session by one player model with one seed,
// checked at the end of every frame, until the result, a stalemate or the game-time bound.
//
// The session is set up exactly as `skyhand --replay` sets one up (a fresh data directory, the
// level stored as the progress, the headless screen, the buttons fed from the pointer), so the
// recording an attempt writes replays frame by frame to the same game.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "lab/checks/FrameCheck.h"
#include "platform/math/Math.h"

namespace lab {

struct AttemptSpec {
    int level = 1;       // catalogue position, from 1
    std::string player;  // "wait", "random", "greedy", "script:FILE"
    std::uint64_t seed = 1;

    bool operator==(const AttemptSpec&) const = default;
};

struct AttemptLimits {
    std::filesystem::path assetsDir = "assets";  // the game's assets folder
    double maxSeconds = 180;       // game seconds from the level start; still going then: a failure
    double stalemateSeconds = 30;  // both sides alive and no health changed this long: a stalemate
    // (the lab's defaults, kDefaultTimeLimit and kDefaultStalemate of checks/LevelChecks.h)
};

struct AttemptResult {
    AttemptSpec spec;
    std::string name;      // the level's scene name
    std::string result;    // "won", "lost", "stalemate", "timeout", "error"
    double time = 0;       // game seconds from the level start to the end of the attempt
    long long frames = 0;  // frames of the whole session (a recording holds as many)
    int heroesLeft = 0;
    int enemiesLeft = 0;
    int drops = 0;
    std::vector<CheckFailure> failed;           // the first failure of each check, in frame order
    std::vector<platform::Vector2> heroDeaths;  // x, z of each hero's death
    std::vector<platform::Vector2> landings;    // x, z where each dropped unit landed
    std::string recording;                      // the session recording written, if any

    // Worth a designer's look: a failed check, a stalemate, a timeout, an error.
    bool Problem() const { return !failed.empty() || result == "stalemate"; }
};

// Plays the attempt on a session whose data directory is `dataDir` (made empty first, removed
// after). With `recordTo` it also writes the session recording there. Never throws for what the
// game does: an exception from a frame ends the attempt as an "error" with a failed check.
AttemptResult RunAttempt(const AttemptSpec& spec, const AttemptLimits& limits,
                         const std::filesystem::path& dataDir, const std::filesystem::path& recordTo = {});

}  // namespace lab
