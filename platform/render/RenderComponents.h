#pragma once
// The render module's component types, for the scene loader's registry.

#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scenes/ComponentRegistry.h"

namespace platform {

inline void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>();
    registry.Register<Outline>();
    registry.Register<ParticleEffect>();
}

}  // namespace platform
