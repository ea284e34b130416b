#pragma once
// The navigation component types scene files may name.

#include "platform/navigation/components/NavigationAgent.h"
#include "platform/navigation/components/NavigationSurface.h"
#include "platform/scenes/ComponentRegistry.h"

namespace platform {

inline void RegisterNavigationComponents(ComponentRegistry& registry) {
    registry.Register<NavigationAgent>();
    registry.Register<NavigationSurface>();
}

}  // namespace platform
