#pragma once
// Plays levels one after another in a running session and reports each: watches the game root
// for the result, presses the result window's button, and counts attempts. The pointer comes
// from a per-level pointer script or, without one, from a player who only waits: on level 1 a
// press held on empty ground so the start overlay closes, nothing else.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/GameSession.h"
#include "platform/input/PointerScript.h"

namespace app {

struct LevelOutcome {
    int level = 0;
    std::string name;
    int loop = 0;
    bool won = false;
    bool finished = true;  // false when the level ran out of time without a result
    bool stopped = false;  // the run was asked to stop (a signal) before the level's result
    float seconds = 0;     // game time from the level start to the result
    int heroesLeft = 0;
    long long frames = 0;  // frames from the level start to the result
};

std::string Describe(const LevelOutcome& outcome);

struct PlaythroughOptions {
    int levels = 3;                                 // attempts to play
    std::optional<platform::PointerScript> script;  // replayed from the start of every level
    float maxSecondsPerLevel = 600;                 // a level still going then is ended as lost
    std::function<bool()> stopRequested;            // asked before every frame: true ends the run
};

class Playthrough {
public:
    Playthrough(GameSession& session, PlaythroughOptions options);

    // Runs until `levels` attempts are done, or a stop is requested; calls onLevel after each
    // (also for the attempt a stop cuts short, marked stopped, and for one that had ended but
    // whose result window was still up).
    void Run(const std::function<void(const LevelOutcome&)>& onLevel);

private:
    GameSession& session_;
    PlaythroughOptions options_;
};

}  // namespace app
