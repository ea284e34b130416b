/*
 * Works out, for each step after the first, where the marching units start it and the path to each
 * of those points from the previous step's exit. PreviewMarches goes through the step records in
 * order with a running head count and lets MarchFormation place that many units. Paths are
 * computed during the call, so they reflect the navigation mesh as it is then.
 */
#include "editor/StepPreview.h"

#include "editor/LevelEditor.h"
#include "game/MarchFormation.h"
#include "platform/navigation/NavWorld.h"
#include "platform/navigation/components/NavigationSystem.h"

namespace editor {

namespace {

platform::Vector3 VectorOf(const Json& v) {
    return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
}

StepData StepOf(const Json& record) {
    StepData step;
    step.z = record.at("z").get<float>();
    // The only field a record may leave out; the others throw when missing.
    step.cameraZ = record.value("cameraZ", 16.0f);
    step.LandingPosition = VectorOf(record.at("LandingPosition"));
    step.LandingHalfSize = VectorOf(record.at("LandingHalfSize"));
    step.ExitPosition = VectorOf(record.at("ExitPosition"));
    return step;
}

}  // namespace

std::vector<MarchPreview> PreviewMarches(const LevelEditor& level, platform::World& world) {
    const Json& records = level.entry().at("stepData");
    const std::vector<UnitView> units = level.Units();
    const platform::NavWorld& nav = platform::NavigationSystem::Of(world).navWorld();
    std::vector<MarchPreview> previews;
    int marching = 0;
    for (std::size_t k = 0; k < records.size(); ++k) {
        // The count does not yet include step k's own units, as they are added below. With two
        // heroes in the first step and one in the second, the march to the second has two and the
        // march to the third has three.
        if (k > 0) {
            MarchPreview preview;
            preview.step = static_cast<int>(k);
            preview.exit = StepOf(records[k - 1]).ExitPosition;
            preview.starts = MarchFormation(marching, StepOf(records[k]));
            for (const platform::Vector3& start : preview.starts) {
                const platform::NavPath path = nav.CalculatePath(preview.exit, start);
                preview.paths.push_back(path.corners);
                preview.reached.push_back(path.status == platform::NavPathStatus::Complete);
            }
            previews.push_back(std::move(preview));
        }
        // The heroes of this step march on, and the hostages freed in it with them.
        for (const UnitView& unit : units) {
            const bool joins =
                unit.templateName.starts_with("Hero") || unit.templateName.starts_with("Hostage");
            if (unit.step == static_cast<int>(k) && joins)
                ++marching;
        }
    }
    return previews;
}

}  // namespace editor
