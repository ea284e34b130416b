/*
 * Runs the shared layout checker on the level as it stands in memory and adds a test against the
 * landing ground. Check groups the checker's problems by unit id, then walks the level's units so
 * that the faults come out in their order. ShownHalfWidth asks the same checker where the view
 * ends.
 */
#include "editor/LevelChecks.h"

#include <cmath>
#include <map>

#include "editor/LevelEditor.h"
#include "platform/json/AssetError.h"
#include "platform/json/JsonDocument.h"
#include "platform/scenes/AssetRoot.h"
#include "tools/validate/LevelLayout.h"

namespace editor {

LevelChecks::LevelChecks(const std::filesystem::path& assetsDir)
    : assetsDir_(assetsDir),
      checker_(std::make_unique<tools::LevelLayoutChecker>(platform::AssetRoot(assetsDir_))) {}

// Defined here because the header only declares LevelLayoutChecker, and unique_ptr needs the full
// type to delete it.
LevelChecks::~LevelChecks() = default;

std::vector<UnitFault> LevelChecks::Check(LevelEditor& level) {
    std::map<std::string, std::vector<std::string>> byUnit;
    std::vector<UnitFault> faults;
    try {
        const platform::AssetRoot root(assetsDir_);
        const std::string scenePath = level.entry().at("Scene").get<std::string>();
        const platform::json::Document scene =
            platform::json::Document::Parse(level.SceneFileText(), root.Resolve(scenePath, false).label);
        const platform::json::Document entry =
            platform::json::Document::Parse(level.entry().dump(), scenePath);
        for (const tools::LevelProblem& problem : checker_->Check(entry.root(), scene))
            byUnit[problem.unitId].push_back(problem.AboutTheUnit());
    } catch (const platform::AssetError& e) {
        // The empty id marks a fault of the whole level; the ground test below still runs for each
        // unit.
        faults.push_back({"", std::string("the level cannot be checked: ") + e.what()});
    }
    for (const UnitView& unit : level.Units()) {
        for (const std::string& message : byUnit[unit.id])
            faults.push_back({unit.id, message});
        const std::optional<platform::Vector3> ground =
            level.ground().LandingPoint(unit.position.x, unit.position.z);
        // Saved heights are rounded, so a small gap is allowed: 0.05 above the ground passes, 0.3
        // does not.
        if (!ground || std::abs(ground->y - unit.position.y) > 0.1f)
            faults.push_back({unit.id, "stands on no ground a unit can land on"});
    }
    return faults;
}

float LevelChecks::ShownHalfWidth(const LevelEditor& level, int step, float z) const {
    const Json& record = level.entry().at("stepData").at(static_cast<std::size_t>(step));
    const float front = record.at("z").get<float>();
    const float height = record.value("cameraZ", 16.0f);
    // The view widens away from the camera: the edge is where a unit stops showing.
    float in = 0, out = 20;
    if (!checker_->Shown(front, height, {in, 0, z}))
        return 0;
    // Halves the range each round: 10 is tried first, then 15 if 10 shows or 5 if not. After 24
    // rounds the error is about 0.000001, and `in` is a place that was found to show.
    for (int i = 0; i < 24; ++i) {
        const float mid = (in + out) / 2;
        (checker_->Shown(front, height, {mid, 0, z}) ? in : out) = mid;
    }
    return in;
}

std::vector<UnitFault> CheckUnits(LevelEditor& level) {
    return LevelChecks(level.assetsDir()).Check(level);
}

}  // namespace editor
