#pragma once
// Checks run at the end of every frame of a lab attempt. Each looks at the units as they stand
// and reports what must never happen; the attempt keeps the first report of each check.

#include <memory>
#include <string>
#include <vector>

class Character;

namespace platform {
class World;
}

namespace lab {

class Battlefield;

struct CheckFailure {
    std::string check;    // "inside-obstacle", "off-mesh", "not-finite", "health", "stacked", "dead-acting"
    long long frame = 0;  // frame of the session (as a recording numbers it)
    double time = 0;      // game seconds since the level started
    std::string unit;     // the unit's object name
    std::string detail;
};

struct FrameView {
    platform::World& world;
    const Battlefield& field;
    const std::vector<Character*>& units;  // every shown unit of the level, in scene order
    long long frame = 0;
    double time = 0;
};

class FrameCheck {
public:
    virtual ~FrameCheck() = default;
    virtual void Check(const FrameView& view, std::vector<CheckFailure>& failures) = 0;
};

// Every check the lab runs: the battlefield checks (tools/checks: no unit inside an obstacle or
// off the mesh, nothing not finite, health within its bounds, no two units on one point for more
// than a second) and no dead unit moving or leaving its death.
std::vector<std::unique_ptr<FrameCheck>> MakeUnitChecks(platform::World& world);

std::unique_ptr<FrameCheck> MakeBattlefieldCheck(platform::World& world);
std::unique_ptr<FrameCheck> MakeDeadUnitCheck();

}  // namespace lab
