#pragma once
// Builds the navigation mesh at run time from the walkable geometry of its scene: the box and
// mesh colliders of shown objects on the surface's layers ("Ground" and "Obstacle" by default).
// Agents that exist already move onto the new mesh at their positions.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshConfig.h"

namespace platform {

class NavigationSurface final : public Component {
    SKYHAND_COMPONENT(NavigationSurface)

public:
    std::vector<std::string> layers{"Ground", "Obstacle"};
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;

    void Fields(Archive& ar) override;

    // Puts the navmesh of this surface's scene in the world: the one already in memory from an
    // earlier load when the geometry and settings are the same, else the scene's bake when it is
    // not stale (a stale one is reported with a warning), else a fresh build. False (with a
    // warning logged) when the build fails.
    bool BuildNavMesh();
    // The bake file of this surface: beside its scene in the assets folder (NavMeshBake.h); none
    // for a scene made in code.
    std::optional<std::filesystem::path> BakeFile() const;
    // The geometry BuildNavMesh would use.
    NavGeometry CollectGeometry() const;
    NavMeshConfig Config() const;
};

}  // namespace platform
