#pragma once
// The animation module's component types, for the scene loader's registry.

#include "platform/animation/Animator.h"
#include "platform/scenes/ComponentRegistry.h"

namespace platform {

inline void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Register<Animator>();
}

}  // namespace platform
