#include "editor/LevelChecks.h"

#include <cmath>
#include <sstream>

#include "editor/LevelEditor.h"
#include "editor/StartView.h"

namespace editor {

namespace {

std::string Number(double v) {
    std::ostringstream out;
    out << std::round(v * 100) / 100;
    return out.str();
}

void CheckRanges(const std::string& id, const Json& unit, std::vector<UnitFault>& faults) {
    const auto override = unit.find("override");
    if (override == unit.end() || !override->is_object())
        return;
    for (const auto& [component, fields] : override->items()) {
        if (!fields.is_object())
            continue;
        for (const auto& [field, value] : fields.items()) {
            const bool isRange = field.size() >= 5 && (field.ends_with("Range") || field.ends_with("range"));
            if (isRange && value.is_number() && !(value.get<double>() > 0))
                faults.push_back({id, component + "." + field + " must be positive (it is " +
                                          Number(value.get<double>()) + ")"});
        }
    }
}

}  // namespace

std::vector<UnitFault> CheckUnits(LevelEditor& level) {
    std::vector<UnitFault> faults;
    const Json& steps = level.entry().at("stepData");
    const Json& groups = level.scene().at("objects");
    for (const UnitView& unit : level.Units()) {
        const auto k = static_cast<std::size_t>(unit.step);
        const platform::Vector3 p = unit.position;
        if (k >= steps.size()) {
            faults.push_back({unit.id, "stands in a group without a step record"});
            continue;
        }
        const double front = steps[k].at("z").get<double>();
        const bool last = k + 1 == steps.size();
        const double back = last ? -1e9 : steps[k + 1].at("z").get<double>();
        if (!(p.z < front && p.z > back))
            faults.push_back({unit.id, "z " + Number(p.z) + " is outside step " + std::to_string(k + 1) +
                                           " (z below " + Number(front) +
                                           (last ? std::string() : " and above " + Number(back)) + ")"});

        const StartView view{static_cast<float>(front), steps[k].value("cameraZ", 16.0f)};
        const std::optional<platform::Vector2> onScreen = view.Project(p);
        const float half = view.HalfWidthAt(p) - kScreenMargin;
        if (!onScreen || std::abs(p.x) > half || onScreen->y < -1 || onScreen->y > 1)
            faults.push_back({unit.id, "off screen: the start view shows x from " + Number(-half) + " to " +
                                           Number(half) + " at z " + Number(p.z) +
                                           " (a quarter unit to spare)"});

        if (const std::optional<std::string> obstacle = level.ground().ObstacleNear(p, kObstacleClearance))
            faults.push_back({unit.id, "within " + Number(kObstacleClearance) + " of " + *obstacle +
                                           ": it would end up on its top, out of the fight"});

        const std::optional<platform::Vector3> ground = level.ground().LandingPoint(p.x, p.z);
        if (!ground || std::abs(ground->y - p.y) > 0.1f)
            faults.push_back({unit.id, "stands on no ground a unit can land on"});

        for (const Json& placed : groups[k].value("children", Json::array())) {
            if (placed.value("id", std::string()) == unit.id)
                CheckRanges(unit.id, placed, faults);
        }
    }
    return faults;
}

}  // namespace editor
