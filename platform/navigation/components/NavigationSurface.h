#pragma once
// Builds the navigation mesh at run time from the walkable geometry of its scene: the box and
// mesh colliders of shown objects on the surface's layers ("Ground" and "Obstacle" by default).
// Agents that exist already move onto the new mesh at their positions.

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

    // Rebuilds the world's navmesh from this surface's scene. False (with a warning logged) when
    // the build fails.
    bool BuildNavMesh();
    // The geometry BuildNavMesh would use.
    NavGeometry CollectGeometry() const;
    NavMeshConfig Config() const;
};

}  // namespace platform
