#pragma once
// The unit component types scene files may name.

#include "platform/scenes/ComponentRegistry.h"
#include "units/Character.h"
#include "units/CharacterNavigator.h"

inline void RegisterUnitComponents(platform::ComponentRegistry& registry) {
    registry.Register<Character>();
    registry.Register<CharacterNavigator>();
    registry.Register<CharacterAnimations>();
    registry.Register<BoneAttacher>();
}
