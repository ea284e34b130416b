#pragma once
// What scene files and data files may name from this folder. The application calls both at
// start-up (and the data validator the second).

#include "levels/DebugSettings.h"
#include "levels/GameSettings.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelsSettings.h"
#include "levels/ShopSettings.h"
#include "platform/resources/Resources.h"
#include "platform/scenes/ComponentRegistry.h"

inline void RegisterLevelsComponents(platform::ComponentRegistry& registry) {
    registry.Register<LevelBuilder>();
}

inline void RegisterLevelsAssets(platform::AssetTypeRegistry& registry) {
    registry.Register<GameSettings>();
    registry.Register<LevelsSettings>();
    registry.Register<DebugSettings>();
    registry.Register<ShopSettings>();
}
