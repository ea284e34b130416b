/*
 * Gathers each module's own registration function behind two calls, so hooking up a new module
 * means adding its line here. The component pass hands one registry to every module in turn, then
 * sets up the screens' button methods. That last call takes no registry, so its effect lies
 * outside the one passed in. Settings assets go through a separate pass with a separate registry,
 * filled by the levels module alone.
 */
#include "app/Registration.h"

#include "behaviours/RegisterBehaviours.h"
#include "effects/RegisterEffects.h"
#include "game/RegisterGame.h"
#include "levels/RegisterLevels.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/camera/RegisterCameraComponents.h"
#include "platform/navigation/components/RegisterNavigationComponents.h"
#include "platform/physics/components/RegisterPhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "ui/RegisterScreens.h"
#include "units/RegisterUnits.h"

namespace app {

void RegisterAllComponents(platform::ComponentRegistry& registry) {
    platform::RegisterPhysicsComponents(registry);
    platform::RegisterNavigationComponents(registry);
    platform::RegisterCameraComponents(registry);
    platform::RegisterRenderComponents(registry);
    platform::RegisterAnimationComponents(registry);
    platform::RegisterUiComponents(registry);
    RegisterLevelsComponents(registry);
    RegisterUnitComponents(registry);
    RegisterBehaviours(registry);
    RegisterGameComponents(registry);
    RegisterScreenComponents(registry);
    RegisterEffectComponents(registry);
    // Buttons in the scenes call these by name.
    RegisterScreenButtonMethods();
}

void RegisterAllAssetTypes(platform::AssetTypeRegistry& registry) {
    RegisterLevelsAssets(registry);
}

}  // namespace app
