#pragma once
// The game's built-in data assets: every `.asset` file under assets/Resources/, each a JSON
// object naming its type and giving its fields:
//     { "type": "GameSettings", "LevelsSettings": "Assets/Resources/Levels.asset",
//       "GeneralSettings": { "DelayBeforeWinScreen": 1.5 } }
//
// An asset type is a plain class with a default constructor, a name and a field list:
//     struct GameSettings {
//         static constexpr std::string_view kAssetType = "GameSettings";
//         void Fields(platform::Archive& ar) { ar("LevelsSettings", levelsSettingsPath); ... }
//     };
// A field that names another asset holds its project path as a string; the type that holds it
// loads it with Resources::LoadPath<T>(path) when it needs it.
//
// Each file is read once and the object kept for the run (or until UnloadAll), so every caller
// shares it. Bad data is an AssetError "file:line:column: Type.field: problem".

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/AssetError.h"
#include "platform/json/JsonValue.h"
#include "platform/scenes/AssetRoot.h"
#include "platform/scenes/FieldReader.h"

namespace platform {

class Resources {
public:
    // The assets folder (default "assets"); changing it forgets every loaded asset.
    static void SetRoot(AssetRoot root);
    static const AssetRoot& Root();

    // Every asset of type T under assets/Resources/, sorted by path.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll() {
        std::vector<std::shared_ptr<T>> found;
        for (const AssetFile& file : AssetFiles()) {
            if (auto object = Load(file, T::kAssetType, &Make<T>))
                found.push_back(std::static_pointer_cast<T>(object));
        }
        return found;
    }

    // The asset at a project path ("Assets/Resources/Levels.asset"). A missing file, or one of
    // another type, is an AssetError.
    template <class T>
    static std::shared_ptr<T> LoadPath(std::string_view projectPath) {
        const AssetFile file = ResolvePath(projectPath);
        auto object = Load(file, T::kAssetType, &Make<T>);
        if (!object)
            throw WrongType(file, T::kAssetType);
        return std::static_pointer_cast<T>(object);
    }

    // Forgets every loaded asset; the next load reads the files again.
    static void UnloadAll();

    // The `.asset` files under assets/Resources/, sorted by path.
    static std::vector<AssetFile> AssetFiles();
    // Reads `file` and returns its "type"; AssetError for a file that is not an asset.
    static std::string TypeOf(const AssetFile& file);

    using Maker = std::shared_ptr<void> (*)(const json::Value& object, const std::string& file);

    // The fields of an asset object read into a new T (the "type" member is skipped).
    template <class T>
    static std::shared_ptr<void> Make(const json::Value& object, const std::string& file) {
        auto asset = std::make_shared<T>();
        FieldReader::Options options;
        options.ignoredKeys = {"type"};
        FieldReader(object, file, std::string(T::kAssetType), std::move(options)).Read(*asset);
        return asset;
    }

private:
    // The loaded object of `file` when its type is `type` (reading it on first use), else null.
    static std::shared_ptr<void> Load(const AssetFile& file, std::string_view type, Maker make);
    static AssetFile ResolvePath(std::string_view projectPath);
    static AssetError WrongType(const AssetFile& file, std::string_view expected);
};

// Asset types by name, for tools that check every asset whatever its type.
class AssetTypeRegistry {
public:
    template <class T>
    void Register() {
        makers_.push_back({std::string(T::kAssetType), &MakeAndCheck<T>});
    }
    bool Contains(std::string_view type) const { return Find(type) != nullptr; }
    // Reads `file` as its registered type; AssetError for bad data or an unregistered type.
    void Check(const AssetFile& file) const;

private:
    // Read as the game reads it; then a type with a `static void CheckObject(const json::Value&,
    // const std::string& file)` says what would go wrong in play (a list that must not be empty)
    // as an AssetError at its place in the file. The game itself loads such data and reports it
    // when it is used, so that one bad entry does not stop the others.
    template <class T>
    static std::shared_ptr<void> MakeAndCheck(const json::Value& object, const std::string& file) {
        auto asset = Resources::Make<T>(object, file);
        if constexpr (requires { T::CheckObject(object, file); })
            T::CheckObject(object, file);
        return asset;
    }
    Resources::Maker Find(std::string_view type) const;
    std::vector<std::pair<std::string, Resources::Maker>> makers_;
};

}  // namespace platform
