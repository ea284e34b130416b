#pragma once
// Where the game's data lives and how the paths written in data files map onto it.
//
// Data files name each other by project path: "Assets/Levels/Level_1.skene". The first segment
// is the assets folder itself (any letter case); the rest is matched case-sensitively under it.
// Scenes may also be named by their bare name ("Main"), which must match exactly one
// "<Name>.skene" anywhere under the folder. Nothing may lead outside the folder: absolute paths,
// ".." segments and symbolic links that point elsewhere are refused.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One file inside the assets folder, under its three names.
struct AssetFile {
    std::filesystem::path file;  // on disk
    std::string relative;        // under the assets folder: "Levels/Level_1.skene"
    std::string projectPath;     // "Assets/Levels/Level_1.skene"
    std::string label;           // for error messages: "assets/Levels/Level_1.skene"
};

class AssetRoot {
public:
    // `label` is how the folder is named in error messages (default: the folder as given).
    explicit AssetRoot(std::filesystem::path directory = "assets", std::string label = "");

    const std::filesystem::path& directory() const { return directory_; }
    const std::string& label() const { return label_; }

    // The file a project path names. Throws AssetError (file = the path as written) when the path
    // is malformed or leads outside the folder; `mustExist` adds "no such file".
    AssetFile Resolve(std::string_view projectPath, bool mustExist = true) const;
    // A scene by project path ("Assets/…/Name.skene") or by bare name ("Main").
    AssetFile ResolveScene(std::string_view nameOrPath) const;
    // The asset file at a path on disk, when it lies inside the folder.
    std::optional<AssetFile> FromDiskPath(const std::filesystem::path& path) const;
    // Every regular file under `folder` (relative, "" for all) whose name ends with `extension`,
    // sorted by relative path.
    std::vector<AssetFile> FindFiles(std::string_view extension, std::string_view folder = "") const;

    // The project path of a file under the folder: "Levels/Level_1.skene" -> "Assets/Levels/...".
    static std::string ProjectPathOf(std::string_view relative) { return "Assets/" + std::string(relative); }

private:
    AssetFile Make(const std::string& relative) const;
    // Every file of this name anywhere under the folder, as FindFiles would list it.
    std::vector<AssetFile> FindNamed(const std::string& fileName) const;
    bool Inside(const std::filesystem::path& file) const;
    // The folder itself with every link resolved, found once: resolving it again for every file
    // opened cost a readlink per name in its path at every level start.
    const std::filesystem::path& CanonicalDirectory() const;

    std::filesystem::path directory_;
    std::string label_;
    mutable std::filesystem::path canonical_;  // empty until found
};

}  // namespace platform
