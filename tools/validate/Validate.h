#pragma once
// `skyhand validate [PATH...]`: reads every scene, template, settings asset and material under
// the assets folder (or only the files and folders given) the way the game would, and prints each
// error found once, one line each: "assets/Levels/Level_3.skene:41:17: Character.maxHealth:
// expected a number". It also finds what the game would only find while playing: a material or
// scene path that leads nowhere, an empty level catalogue or a level without steps, and (for the
// whole folder) a missing "Loading" or "Main" scene. Nothing is made in a World and nothing is
// written.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/resources/Resources.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/LayerNames.h"
#include "platform/scenes/SceneDescription.h"

namespace tools {

struct ValidateOptions {
    std::filesystem::path assetsRoot = "assets";
    std::string assetsLabel;  // how the folder is named in messages; default: assetsRoot as given
    // Registers every component type the game's scenes may use.
    std::function<void(platform::ComponentRegistry&)> registerComponents;
    // Registers every settings asset type.
    std::function<void(platform::AssetTypeRegistry&)> registerAssetTypes;
};

// The layer the hand's carry ray and an archer's sight are cast against: scenery that blocks walking
// must be on it.
inline constexpr const char* kRayBlockingLayer = "Ground";

// Every box or mesh collider of the scene that shapes the navmesh (it is on a layer the scene's
// navigation surfaces read, or the default surface's for a scene without one) but is not on
// kRayBlockingLayer: one line each, "<label>: <object path>: ...".
std::vector<std::string> CheckObstacleLayers(const platform::SceneDescription& scene,
                                             const platform::LayerNames& names, const std::string& label);

// Checks the files and prints a summary line to `out` and each error to `err`. Returns 0 when
// everything is valid, 1 when anything is not.
int RunValidate(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err,
                const ValidateOptions& options);

}  // namespace tools
