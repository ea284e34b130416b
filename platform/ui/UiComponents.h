#pragma once
// The interface module's component types, for the scene loader's registry.

#include "platform/scenes/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiLayout.h"

namespace platform {

inline void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>();
    registry.Register<TextLabel>();
    registry.Register<Image>();
    registry.Register<Button>();
}

}  // namespace platform
