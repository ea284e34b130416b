#include "tools/validate/Validate.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <system_error>

#include "platform/json/AssetError.h"
#include "platform/navigation/components/NavigationSurface.h"
#include "platform/scenes/LayerNames.h"
#include "platform/scenes/SceneParser.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using platform::AssetFile;
using platform::AssetRoot;

struct Work {
    std::vector<AssetFile> scenes;
    std::vector<AssetFile> assets;
};

void AddFile(const AssetFile& file, Work& work) {
    const std::string name = file.file.filename().string();
    if (name.ends_with(".skene"))
        work.scenes.push_back(file);
    else if (name.ends_with(".asset"))
        work.assets.push_back(file);
}

// Runs one check; an error of any kind becomes one line, so a bad file never stops the others.
template <class Check>
bool Report(const std::string& label, std::ostream& err, Check&& check) {
    try {
        check();
        return true;
    } catch (const platform::AssetError& e) {
        err << e.what() << "\n";
    } catch (const std::exception& e) {
        err << label << ": " << e.what() << "\n";
    }
    return false;
}

// The layers whose box and mesh colliders the scene's navigation surfaces build the navmesh from:
// what stands on them is ground or an obstacle to walking.
std::vector<std::string> NavigationLayers(const std::vector<platform::ObjectDescription>& objects,
                                          std::vector<std::string> layers = {}) {
    for (const platform::ObjectDescription& object : objects) {
        for (const platform::ComponentDescription& component : object.components) {
            if (const auto* surface =
                    dynamic_cast<const platform::NavigationSurface*>(component.instance.get())) {
                for (const std::string& layer : surface->layers) {
                    if (std::find(layers.begin(), layers.end(), layer) == layers.end())
                        layers.push_back(layer);
                }
            }
        }
        layers = NavigationLayers(object.children, std::move(layers));
    }
    return layers;
}

// Rocks, walls and plateaus must stop the hand's carry ray and an archer's sight, both cast
// against "Ground" only: an obstacle to walking on any other layer is let through by both, so a
// hero is carried over a plateau as if it were not there and archers shoot through walls.
void CheckObstacleLayers(const std::vector<platform::ObjectDescription>& objects, const std::string& path,
                         const std::vector<std::string>& navLayers, const platform::LayerNames& names,
                         const std::string& label, std::vector<std::string>& problems) {
    for (const platform::ObjectDescription& object : objects) {
        const std::string here = path.empty() ? object.name : path + "/" + object.name;
        const std::string layer = names.Name(object.layer);
        const bool shapesTheMesh = std::find(navLayers.begin(), navLayers.end(), layer) != navLayers.end();
        if (shapesTheMesh && layer != kRayBlockingLayer) {
            for (const platform::ComponentDescription& component : object.components) {
                if (component.type == "BoxCollider" || component.type == "MeshCollider") {
                    problems.push_back(
                        label + ": " + here + ": an obstacle collider on layer \"" + layer +
                        "\" lets the hand's carry ray and the archers' sight pass through it; put it on \"" +
                        std::string(kRayBlockingLayer) + "\"");
                    break;
                }
            }
        }
        CheckObstacleLayers(object.children, here, navLayers, names, label, problems);
    }
}

}  // namespace

std::vector<std::string> CheckObstacleLayers(const platform::SceneDescription& scene,
                                             const platform::LayerNames& names, const std::string& label) {
    std::vector<std::string> navLayers = NavigationLayers(scene.roots);
    if (navLayers.empty())
        navLayers = platform::NavigationSurface().layers;  // a level or template: the location's defaults
    std::vector<std::string> problems;
    CheckObstacleLayers(scene.roots, "", navLayers, names, label, problems);
    return problems;
}

int RunValidate(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err,
                const ValidateOptions& options) {
    const AssetRoot root(options.assetsRoot, options.assetsLabel);
    std::error_code ec;
    if (!fs::is_directory(root.directory(), ec)) {
        err << root.label() << ": assets folder not found\n";
        return 1;
    }
    platform::ComponentRegistry components;
    if (options.registerComponents)
        options.registerComponents(components);
    platform::AssetTypeRegistry assetTypes;
    if (options.registerAssetTypes)
        options.registerAssetTypes(assetTypes);

    int errors = 0;
    Work work;
    if (paths.empty()) {
        work.scenes = root.FindFiles(".skene");
        work.assets = root.FindFiles(".asset");
    }
    for (const std::string& path : paths) {
        const auto inside = root.FromDiskPath(path);
        if (!fs::exists(path, ec)) {
            err << path << ": no such file or folder\n";
            ++errors;
        } else if (!inside) {
            err << path << ": not inside the assets folder " << root.label() << "\n";
            ++errors;
        } else if (fs::is_directory(path, ec)) {
            for (const AssetFile& f : root.FindFiles("", inside->relative == "." ? "" : inside->relative))
                AddFile(f, work);
        } else {
            AddFile(*inside, work);
        }
    }

    std::optional<platform::LayerNames> layerNames;
    if (!Report(root.label() + "/layers.json", err, [&] { layerNames = platform::LayerNames::Load(root); }))
        ++errors;
    for (const AssetFile& scene : work.scenes) {
        const bool ok = Report(scene.label, err, [&] {
            platform::SceneParser parser(root, components);
            const std::unique_ptr<platform::SceneDescription> parsed = parser.Parse(scene);
            if (!layerNames)
                return;
            const std::vector<std::string> problems = CheckObstacleLayers(*parsed, *layerNames, scene.label);
            for (const std::string& problem : problems)
                err << problem << "\n";
            errors += static_cast<int>(problems.size());
        });
        errors += ok ? 0 : 1;
    }
    for (const AssetFile& asset : work.assets) {
        const bool ok = Report(asset.label, err, [&] { assetTypes.Check(asset); });
        errors += ok ? 0 : 1;
    }

    out << "checked " << work.scenes.size() << " scene file" << (work.scenes.size() == 1 ? "" : "s")
        << " and " << work.assets.size() << " asset" << (work.assets.size() == 1 ? "" : "s") << ": ";
    if (errors == 0)
        out << "no errors\n";
    else
        out << errors << " error" << (errors == 1 ? "" : "s") << "\n";
    return errors == 0 ? 0 : 1;
}

}  // namespace tools
