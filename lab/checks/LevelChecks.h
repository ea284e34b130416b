#pragma once
// Every check of a lab attempt, after each frame of the level: the unit checks (FrameCheck.h) and
// the time bound. The lab's attempts and `skyhand --replay --check` both run this one set, with the
// same limits, so every problem the lab reports shows again in the replay it prints.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lab/checks/FrameCheck.h"

namespace lab {

// The default limits of an attempt (lab options --time-limit and --stalemate).
inline constexpr double kDefaultTimeLimit = 180;
inline constexpr double kDefaultStalemate = 30;

class LevelChecks {
public:
    LevelChecks(platform::World& world, double maxSeconds);
    ~LevelChecks();

    // The units' checks on this frame: the failures of checks that had not failed before (each
    // check reports its first failure only). `units` are the level's shown units.
    std::vector<CheckFailure> Check(platform::World& world, const std::vector<Character*>& units,
                                    long long frame, double now);
    // The time bound: a failure, once, when `now` (seconds since the level started) has reached
    // the limit without a result.
    std::optional<CheckFailure> TimeBound(long long frame, double now);

    // The shown units of a world, in scene order.
    static std::vector<Character*> ShownUnits(platform::World& world);

private:
    double maxSeconds_;
    std::unique_ptr<Battlefield> field_;
    std::vector<std::unique_ptr<FrameCheck>> checks_;
    std::set<std::string> reported_;
};

// The line `--replay --check` prints for a failure (after "frame N: ").
std::string ReplayLine(const CheckFailure& failure);

// Makes `skyhand --replay --check` run these checks (with the replay's --time-limit).
void InstallReplayChecks();

}  // namespace lab
