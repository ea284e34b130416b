#pragma once
// The material assets of a world, each loaded once per path and shared by every renderer that
// names it. A per-world service: MaterialLibrary::Current() or world.Service<MaterialLibrary>().

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Material.h"

namespace platform {

class MaterialLibrary {
public:
    // Reads assets from the "assets" folder of the working directory until told otherwise.
    MaterialLibrary() : assetsRoot_("assets") {}
    explicit MaterialLibrary(std::filesystem::path assetsRoot) : assetsRoot_(std::move(assetsRoot)) {}

    // The library of the current world.
    static MaterialLibrary& Current();

    void SetAssetsRoot(std::filesystem::path root) { assetsRoot_ = std::move(root); }
    const std::filesystem::path& assetsRoot() const { return assetsRoot_; }

    // The material at a project path, "Assets/Materials/Grass.mat" (the first step names the
    // assets folder, in any letter case), loaded on first use and shared afterwards. Throws AssetError for a
    // path that leaves the assets folder, a missing file or a bad one (naming file, line, column and field).
    std::shared_ptr<Material> Load(std::string_view assetPath);
    // An already loaded (or added) material, or nullptr.
    std::shared_ptr<Material> Find(std::string_view assetPath) const;
    // Makes `material` the one shared under `assetPath` (materials made in code, tests); a
    // material without an asset path takes this one.
    void Add(std::string_view assetPath, std::shared_ptr<Material> material);

    std::size_t Count() const { return loaded_.size(); }

    // The canonical "Assets/..." form of an asset path, so that both spellings share one material.
    // Throws AssetError for a path outside "Assets/", a ".." step or a file that is not a ".mat".
    static std::string CanonicalPath(std::string_view assetPath);

private:
    std::filesystem::path assetsRoot_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> loaded_;
};

}  // namespace platform
