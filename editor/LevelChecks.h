#pragma once
// The rules a level's units must keep, checked on the level being edited with the very rules
// `skyhand validate` applies (tools/validate/LevelLayout.h: on screen, clear of obstacles, inside
// its step, positive ranges), run on the scene text a save would write, so the editor and
// validate say the same words. One more the editor alone can tell, as it has the location's
// navigation mesh: a unit stands on ground it would land on if put down there again.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tools {
class LevelLayoutChecker;
}

namespace editor {

class LevelEditor;

struct UnitFault {
    std::string id;       // empty for a fault of the level as a whole
    std::string message;  // as validate says it of the unit: "is 0.30 from obstacle 'Rock' (keep 0.60 clear)"
};

class LevelChecks {
public:
    explicit LevelChecks(const std::filesystem::path& assetsDir);
    ~LevelChecks();

    // Every fault of every unit, units in the level's order.
    std::vector<UnitFault> Check(LevelEditor& level);
    // How far out from the middle of the field a unit at depth z, on the floor, stands and still
    // shows in the view its step starts with (0-based step).
    float ShownHalfWidth(const LevelEditor& level, int step, float z) const;

private:
    std::filesystem::path assetsDir_;
    std::unique_ptr<tools::LevelLayoutChecker> checker_;
};

// One check with a checker of its own.
std::vector<UnitFault> CheckUnits(LevelEditor& level);

}  // namespace editor
