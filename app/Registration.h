#pragma once
// Every component type scene files may name and every settings asset type, in one place.

#include "platform/resources/Resources.h"
#include "platform/scenes/ComponentRegistry.h"

namespace app {

void RegisterAllComponents(platform::ComponentRegistry& registry);
void RegisterAllAssetTypes(platform::AssetTypeRegistry& registry);

}  // namespace app
