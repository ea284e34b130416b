#pragma once
// Makes the collider components known to scene files. Header-only so this library needs the
// scene loader only where the application calls it.

#include "platform/physics/components/Collider.h"
#include "platform/scenes/ComponentRegistry.h"

namespace platform {

inline void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<MeshCollider>();
}

}  // namespace platform
