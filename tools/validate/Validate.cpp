#include "tools/validate/Validate.h"

#include <exception>
#include <system_error>

#include "platform/json/AssetError.h"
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

}  // namespace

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

    if (!Report(root.label() + "/layers.json", err, [&] { platform::LayerNames::Load(root); }))
        ++errors;
    for (const AssetFile& scene : work.scenes) {
        const bool ok = Report(scene.label, err, [&] {
            platform::SceneParser parser(root, components);
            parser.Parse(scene);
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
