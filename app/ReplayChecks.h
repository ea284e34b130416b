#pragma once
// The checks `skyhand --replay FILE --check` runs after every frame of the replayed level. By
// default the battlefield checks (tools/checks); the play lab installs its own from the
// executable's start (the very checks and time bound its attempts run), so the replay command a
// lab report prints shows every kind of problem the lab found.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class World;
}

namespace app {

class ReplayChecks {
public:
    virtual ~ReplayChecks() = default;
    // The problems of the frame just played, one line each.
    virtual std::vector<std::string> AfterFrame() = 0;
};

// `maxSeconds`: the replay's --time-limit, game seconds from the level's start.
using ReplayChecksFactory = std::function<std::unique_ptr<ReplayChecks>(platform::World&, double maxSeconds)>;

void SetReplayChecks(ReplayChecksFactory factory);
// The installed checks, or the battlefield checks when none were installed.
std::unique_ptr<ReplayChecks> MakeReplayChecks(platform::World& world, double maxSeconds);

}  // namespace app
