#pragma once
// A level seen from above, for the report: its ground, obstacles, steps and where its units
// stand at the start. Read by loading the level in a session of its own.

#include <filesystem>
#include <string>
#include <vector>

#include "lab/Battlefield.h"

namespace lab {

struct MapUnit {
    platform::Vector2 at{0};  // x, z
    std::string kind;         // "hero", "enemy", "hostage"
};

struct StepBand {
    float z = 0;  // the step lies below this z
    platform::Vector2 landing{0};
    platform::Vector2 landingHalfSize{0};
};

struct LevelMap {
    int level = 0;
    std::string name;
    platform::Vector2 min{0}, max{0};  // x, z bounds of the ground
    std::vector<ObstacleBox> obstacles;
    std::vector<StepBand> steps;
    std::vector<MapUnit> units;
};

// Loads level `level` (catalogue position) from `assets` on a throwaway data directory `scratch`.
LevelMap ReadLevelMap(int level, const std::filesystem::path& assets, const std::filesystem::path& scratch);

// The number of levels in the catalogue of `assets`.
int CatalogueSize(const std::filesystem::path& assets, const std::filesystem::path& scratch);

}  // namespace lab
