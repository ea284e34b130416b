#include "platform/render/MaterialLibrary.h"

#include <algorithm>
#include <cctype>

#include "platform/core/World.h"
#include "platform/files/FolderWalk.h"
#include "platform/json/AssetError.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/SharedDocuments.h"

namespace platform {
namespace {

constexpr std::string_view kAssetsPrefix = "Assets/";

}  // namespace

MaterialLibrary& MaterialLibrary::Current() {
    return World::Current().Service<MaterialLibrary>();
}

// Only the prefix is normalised: "assets/Materials/Grass.mat" becomes
// "Assets/Materials/Grass.mat", while the rest keeps its letter case, so a different spelling
// there is a separate entry.
std::string MaterialLibrary::CanonicalPath(std::string_view assetPath) {
    const std::string given(assetPath);
    if (assetPath.empty())
        throw AssetError("(material)", "an empty material path");
    // Written as scenes write every project path: the assets folder first, in any letter case.
    const bool underAssets =
        assetPath.size() > kAssetsPrefix.size() &&
        std::equal(kAssetsPrefix.begin(), kAssetsPrefix.end(), assetPath.begin(), [](char a, char b) {
            // tolower needs a value in unsigned char range; a plain char may be negative for
            // non-ASCII bytes.
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    if (!underAssets || assetPath.find('\\') != std::string_view::npos)
        throw AssetError(
            given, "a material path is written \"Assets/Materials/Name.mat\", inside the assets folder");
    const std::string_view inside = assetPath.substr(kAssetsPrefix.size());
    // Each step must name a file or folder inside the assets folder.
    for (std::size_t at = 0; at <= inside.size();) {
        // Without a further slash, min turns npos into the end of the string. For
        // "Materials/Grass.mat" the steps span 0 to 9 and 10 to 19, then at is 20 and the loop
        // ends. The <= in the loop lets a trailing slash show up as an empty step.
        const std::size_t slash = std::min(inside.find('/', at), inside.size());
        const std::string_view step = inside.substr(at, slash - at);
        if (step.empty() || step == "." || step == "..")
            throw AssetError(given, "a material path may not contain empty, \".\" or \"..\" steps");
        at = slash + 1;
    }
    if (!inside.ends_with(".mat"))
        throw AssetError(given, "a material file ends in \".mat\"");
    return std::string(kAssetsPrefix) + std::string(inside);
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view assetPath) const {
    auto it = loaded_.find(CanonicalPath(assetPath));
    return it != loaded_.end() ? it->second : nullptr;
}

void MaterialLibrary::Add(std::string_view assetPath, std::shared_ptr<Material> material) {
    std::string canonical = CanonicalPath(assetPath);
    // An existing path is kept, so a material added under a second path still reports its first.
    if (material != nullptr && material->assetPath_.empty())
        material->assetPath_ = canonical;
    loaded_[std::move(canonical)] = std::move(material);
}

std::shared_ptr<Material> MaterialLibrary::Load(std::string_view assetPath) {
    const std::string canonical = CanonicalPath(assetPath);
    if (auto it = loaded_.find(canonical); it != loaded_.end())
        return it->second;

    const std::string_view relative = std::string_view(canonical).substr(kAssetsPrefix.size());
    const std::filesystem::path file = assetsRoot_ / relative;
    // CanonicalPath refused empty, "." and ".." steps, so only a link may still lead out of the
    // assets folder; the path is resolved only when there is one on the way.
    std::filesystem::path resolved = file;
    const FolderWalk walk = WalkInsideFolder(assetsRoot_, relative);
    bool regular = walk.regular;
    if (walk.throughLink) {
        std::error_code ec;
        const auto root = std::filesystem::weakly_canonical(assetsRoot_, ec);
        resolved = std::filesystem::weakly_canonical(file, ec);
        const auto rel = resolved.lexically_relative(root);
        if (ec || rel.empty() || *rel.begin() == "..")
            throw AssetError(canonical, "the material file lies outside the assets folder");
        regular = std::filesystem::is_regular_file(resolved, ec);
    }
    if (!regular)
        throw AssetError(canonical, "no such material (looked for " + file.string() + ")");

    // Errors name the file as it lies on disk, the one a designer opens to fix it.
    const std::string fileLabel = file.generic_string();
    const std::shared_ptr<const json::Document> doc = json::LoadShared(resolved, fileLabel);
    auto material = std::make_shared<Material>(Material::FromJson(doc->root(), fileLabel, canonical));
    loaded_.emplace(canonical, material);
    return material;
}

}  // namespace platform
