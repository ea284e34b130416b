#include "tools/validate/Validate.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "platform/json/AssetError.h"
#include "platform/json/JsonDocument.h"
#include "platform/navigation/components/NavigationSurface.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/scenes/LayerNames.h"
#include "platform/scenes/SceneParser.h"
#include "tools/validate/LevelLayout.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using platform::AssetFile;
using platform::AssetRoot;

struct Work {
    std::vector<AssetFile> scenes;
    std::vector<AssetFile> assets;
    std::vector<AssetFile> materials;
};

void AddFile(const AssetFile& file, Work& work) {
    const std::string name = file.file.filename().string();
    if (name.ends_with(".skene"))
        work.scenes.push_back(file);
    else if (name.ends_with(".asset"))
        work.assets.push_back(file);
    else if (name.ends_with(".mat"))
        work.materials.push_back(file);
}

// Every error once, in the order found: a broken template that several scenes use is reported
// by each of them in the same words.
class Errors {
public:
    explicit Errors(std::ostream& err) : err_(err) {}

    // Runs one check; an error of any kind becomes one line, so a bad file never stops the others.
    // Returns false when the check failed.
    template <class Check>
    bool Report(const std::string& label, Check&& check) {
        try {
            check();
            return true;
        } catch (const platform::AssetError& e) {
            Add(e.what());
        } catch (const std::exception& e) {
            Add(label + ": " + e.what());
        }
        return false;
    }
    void Add(const std::string& line) {
        if (seen_.insert(line).second)
            err_ << line << "\n";
    }
    std::size_t Count() const { return seen_.size(); }

private:
    std::ostream& err_;
    std::set<std::string> seen_;
};

// The project paths written in a file ("Assets/Materials/Grass.mat", "Assets/Scenes/Level_2.skene")
// must lead to files that are there. Scenes check their templates as they are read; this finds
// what the game would only find while playing: a renderer's material, a level's scenes.
void CheckReferences(const platform::json::Value& value, const std::string& field, const AssetFile& file,
                     const AssetRoot& root, Errors& errors) {
    if (value.IsString()) {
        const std::string& text = value.AsString();
        const bool projectPath =
            text.size() > 7 && (text.rfind("Assets/", 0) == 0 || text.rfind("assets/", 0) == 0);
        if (!projectPath || !(text.ends_with(".mat") || text.ends_with(".skene") || text.ends_with(".asset")))
            return;
        try {
            root.Resolve(text);
        } catch (const platform::AssetError& e) {
            errors.Add(platform::AssetError::Format(file.label, value.position(), field,
                                                    "'" + text + "': " + e.problem()));
        }
        return;
    }
    for (std::size_t i = 0; i < value.Items().size(); ++i)
        CheckReferences(value.Items()[i], field + "[" + std::to_string(i) + "]", file, root, errors);
    for (const platform::json::Member& m : value.Members())
        CheckReferences(m.value, field.empty() ? m.key : field + "." + m.key, file, root, errors);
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

    Errors errors(err);
    Work work;
    if (paths.empty()) {
        work.scenes = root.FindFiles(".skene");
        work.assets = root.FindFiles(".asset");
        work.materials = root.FindFiles(".mat");
    }
    for (const std::string& path : paths) {
        const auto inside = root.FromDiskPath(path);
        if (!fs::exists(path, ec)) {
            errors.Add(path + ": no such file or folder");
        } else if (!inside) {
            errors.Add(path + ": not inside the assets folder " + root.label());
        } else if (fs::is_directory(path, ec)) {
            for (const AssetFile& f : root.FindFiles("", inside->relative == "." ? "" : inside->relative))
                AddFile(f, work);
        } else {
            AddFile(*inside, work);
        }
    }

    std::optional<platform::LayerNames> layerNames;
    errors.Report(root.label() + "/layers.json", [&] { layerNames = platform::LayerNames::Load(root); });
    if (paths.empty()) {
        // The scenes the game itself asks for by name.
        for (const char* scene : {"Loading", "Main"}) {
            errors.Report(root.label(), [&] {
                try {
                    root.ResolveScene(scene);
                } catch (const platform::AssetError& e) {
                    throw platform::AssetError(root.label(), std::string("the game needs a scene named \"") +
                                                                 scene + "\": " + e.problem());
                }
            });
        }
    }
    std::set<std::string> failed;  // labels of the files that did not read
    for (const AssetFile& scene : work.scenes) {
        const bool ok = errors.Report(scene.label, [&] {
            platform::SceneParser parser(root, components);
            const std::unique_ptr<platform::SceneDescription> parsed = parser.Parse(scene);
            if (!layerNames)
                return;
            for (const std::string& problem : CheckObstacleLayers(*parsed, *layerNames, scene.label))
                errors.Add(problem);
        });
        if (!ok)
            failed.insert(scene.label);
    }
    for (const AssetFile& asset : work.assets) {
        if (!errors.Report(asset.label, [&] { assetTypes.Check(asset); }))
            failed.insert(asset.label);
    }
    // What a level must hold, in every catalogue that read well.
    for (const AssetFile& asset : work.assets) {
        if (failed.contains(asset.label))
            continue;
        errors.Report(asset.label, [&] {
            const platform::json::Document doc = platform::json::Document::Load(asset.file, asset.label);
            const platform::json::Value* type = doc.root().Find("type");
            if (type == nullptr || !type->IsString() || type->AsString() != "LevelsSettings")
                return;
            for (const std::string& problem : CheckLevelLayouts(root, asset))
                errors.Add(problem);
        });
    }
    platform::MaterialLibrary materials(root.directory());
    for (const AssetFile& material : work.materials)
        errors.Report(material.label, [&] { materials.Load(material.projectPath); });
    // References last, in the files that read well (the others were reported above, and a scene's
    // templates are checked as it is read).
    for (const std::vector<AssetFile>* files : {&work.scenes, &work.assets}) {
        for (const AssetFile& file : *files) {
            if (failed.contains(file.label))
                continue;
            try {
                const platform::json::Document doc = platform::json::Document::Load(file.file, file.label);
                CheckReferences(doc.root(), "", file, root, errors);
            } catch (const std::exception&) {
            }
        }
    }

    const std::size_t count = errors.Count();
    out << "checked " << work.scenes.size() << " scene file" << (work.scenes.size() == 1 ? "" : "s") << ", "
        << work.assets.size() << " asset" << (work.assets.size() == 1 ? "" : "s") << " and "
        << work.materials.size() << " material" << (work.materials.size() == 1 ? "" : "s") << ": ";
    if (count == 0)
        out << "no errors\n";
    else
        out << count << " error" << (count == 1 ? "" : "s") << "\n";
    return count == 0 ? 0 : 1;
}

}  // namespace tools
