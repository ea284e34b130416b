#pragma once
// The effect component types scene files may name; the application calls this at start-up.

#include "effects/BattleHud.h"
#include "effects/HeroSkins.h"
#include "effects/VerticalFog.h"
#include "platform/scenes/ComponentRegistry.h"

inline void RegisterEffectComponents(platform::ComponentRegistry& registry) {
    registry.Register<Frelk::Runtime::MeshUtility::VerticalFog>();
    registry.Register<effects::BattleHud>();
    registry.Register<effects::HeroSkins>();
}
