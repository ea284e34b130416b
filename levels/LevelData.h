#pragma once
// One level of the catalogue: its own scene (units and step layout; its file name is the level's
// name), the location scene it is played in, its steps in order of play, and the hints of the
// ideas it brings.

#include <string>
#include <vector>

#include "levels/LevelHint.h"
#include "levels/SceneReference.h"
#include "levels/StepData.h"
#include "platform/core/Archive.h"

struct LevelData {
    SceneReference Scene;
    SceneReference Location;
    std::vector<StepData> stepData;
    // The hints of the ideas this level brings for the first time, shown in this order.
    std::vector<LevelHint> hints;

    // Always "Assets/Location_1", whatever Location holds; kept for older callers.
    std::string GetLocationPath() const;

    void Fields(platform::Archive& ar) {
        ar("Scene", Scene.path);
        ar("Location", Location.path);
        ar("stepData", stepData);
        ar("hints", hints);
    }
};
