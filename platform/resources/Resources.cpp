/*
 * Loads typed data assets and keeps them in one process-wide store keyed by relative path. An
 * entry can know a file's type before its object exists: TypeOf and a Load for another type record
 * only the type, and a Load for the right type fills in the object through the given maker.
 * AssetTypeRegistry's checks read the file afresh and bypass the store.
 */
#include "platform/resources/Resources.h"

#include <map>

#include "platform/json/AssetError.h"
#include "platform/json/JsonDocument.h"

namespace platform {
namespace {

struct Loaded {
    std::string type;
    std::shared_ptr<void> object;  // null until loaded as its type
};

struct Store {
    AssetRoot root{"assets"};
    std::map<std::string, Loaded> files;  // by relative path
};

// A function-local static is built on the first call, so callers need not depend on the order in
// which other static objects start up.
Store& TheStore() {
    static Store store;
    return store;
}

constexpr std::string_view kResourcesFolder = "Resources";
constexpr std::string_view kAssetExtension = ".asset";

// The asset's object and type; a file that is not an asset object with a "type" is an error.
const json::Value& AssetObject(const json::Document& doc) {
    const json::Value& root = doc.root();
    if (!root.IsObject())
        throw AssetError(doc.file(), root.position(), "",
                         "expected an asset: { \"type\": \"TypeName\", fields... }");
    const json::Value* type = root.Find("type");
    if (type == nullptr)
        throw AssetError(doc.file(), root.position(), "", "missing \"type\": the asset's type name");
    if (!type->IsString() || type->AsString().empty())
        throw AssetError(doc.file(), type->position(), "type", "expected an asset type name");
    // The reference comes from doc, so callers keep the document alive while they use it.
    return root;
}

}  // namespace

void Resources::SetRoot(AssetRoot root) {
    TheStore().root = std::move(root);
    // Keys are relative to the root, so entries of the old folder could be mistaken for files of
    // the new one.
    TheStore().files.clear();
}

const AssetRoot& Resources::Root() {
    return TheStore().root;
}

void Resources::UnloadAll() {
    TheStore().files.clear();
}

std::vector<AssetFile> Resources::AssetFiles() {
    return Root().FindFiles(kAssetExtension, kResourcesFolder);
}

std::string Resources::TypeOf(const AssetFile& file) {
    auto& files = TheStore().files;
    if (auto it = files.find(file.relative); it != files.end())
        return it->second.type;
    const json::Document doc = json::Document::Load(file.file, file.label);
    std::string type = AssetObject(doc).Find("type")->AsString();
    files[file.relative].type = type;
    return type;
}

std::shared_ptr<void> Resources::Load(const AssetFile& file, std::string_view type, Maker make) {
    auto& files = TheStore().files;
    if (auto it = files.find(file.relative); it != files.end()) {
        if (it->second.type != type)
            return nullptr;
        // With the type known but no object yet, control falls through and the file is read.
        if (it->second.object)
            return it->second.object;
    }
    const json::Document doc = json::Document::Load(file.file, file.label);
    const json::Value& object = AssetObject(doc);
    // A map reference stays valid when other entries are inserted, so a maker may load further
    // assets. If it throws, the entry keeps its type with a null object and a later Load tries
    // again.
    Loaded& entry = files[file.relative];
    entry.type = object.Find("type")->AsString();
    if (entry.type != type)
        return nullptr;
    entry.object = make(object, doc.file());
    return entry.object;
}

AssetFile Resources::ResolvePath(std::string_view projectPath) {
    if (!projectPath.ends_with(kAssetExtension))
        throw AssetError(std::string(projectPath), "an asset path ends with '.asset'");
    return Root().Resolve(projectPath);
}

AssetError Resources::WrongType(const AssetFile& file, std::string_view expected) {
    return AssetError(file.projectPath,
                      "is a " + TypeOf(file) + " asset, expected a " + std::string(expected) + " asset");
}

Resources::Maker AssetTypeRegistry::Find(std::string_view type) const {
    // Searched in registration order, so the first maker wins if a name is registered twice.
    for (const auto& [name, make] : makers_) {
        if (name == type)
            return make;
    }
    return nullptr;
}

void AssetTypeRegistry::Check(const AssetFile& file) const {
    const json::Document doc = json::Document::Load(file.file, file.label);
    const json::Value& object = AssetObject(doc);
    const json::Value* type = object.Find("type");
    const Resources::Maker make = Find(type->AsString());
    if (make == nullptr)
        throw AssetError(doc.file(), type->position(), type->AsString(), "unknown asset type");
    make(object, doc.file());
}

}  // namespace platform
