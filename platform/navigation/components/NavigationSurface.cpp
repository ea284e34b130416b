#include "platform/navigation/components/NavigationSurface.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/navigation/components/NavigationSystem.h"
#include "platform/physics/Layers.h"
#include "platform/physics/components/Collider.h"

namespace platform {

void NavigationSurface::Fields(Archive& ar) {
    ar("layers", layers);
    ar("cellSize", cellSize);
    ar("cellHeight", cellHeight);
    ar("agentRadius", agentRadius);
    ar("agentHeight", agentHeight);
    ar("agentMaxClimb", agentMaxClimb);
    ar("agentMaxSlope", agentMaxSlope);
}

NavMeshConfig NavigationSurface::Config() const {
    NavMeshConfig config;
    config.cellSize = cellSize;
    config.cellHeight = cellHeight;
    config.agentRadius = agentRadius;
    config.agentHeight = agentHeight;
    config.agentMaxClimb = agentMaxClimb;
    config.agentMaxSlope = agentMaxSlope;
    return config;
}

NavGeometry NavigationSurface::CollectGeometry() const {
    std::vector<int> layerIndices;
    for (const std::string& name : layers)
        layerIndices.push_back(physics::LayerIndex(name));
    NavGeometry geometry;
    gameObject().scene()->ForEachObject([&](GameObject& object) {
        if (!object.activeInHierarchy())
            return;
        if (std::find(layerIndices.begin(), layerIndices.end(), object.layer) == layerIndices.end())
            return;
        for (BoxCollider* box : object.GetComponents<BoxCollider>()) {
            if (!box->enabled)
                continue;
            const Transform& t = object.transform();
            geometry.AddBox(t.TransformPoint(box->center), box->size * t.lossyScale(), t.rotation());
        }
    });
    return geometry;
}

bool NavigationSurface::BuildNavMesh() {
    // A failed build is logged by the navigation world itself.
    return NavigationSystem::Of(world()).navWorld().Build(CollectGeometry(), Config());
}

}  // namespace platform
