/*
 * Turns the layer list on disk into index and name pairs, then answers lookups in both directions
 * by scanning them. Loading checks each entry in full and throws at the first bad one, so a caller
 * never receives a partly filled table. The lookups rely on what loading enforces: indexes and
 * names are unique, and no name is empty.
 */
#include "platform/scenes/LayerNames.h"

#include <algorithm>
#include <system_error>

#include "platform/json/AssetError.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/SharedDocuments.h"

namespace platform {

LayerNames LayerNames::Load(const AssetRoot& root) {
    LayerNames names;
    std::error_code ec;
    const auto path = root.directory() / "layers.json";
    // A failed check also returns false here, so it falls back to the default layer instead of
    // throwing. A file that does exist replaces that default entirely: an empty list gives no
    // layers.
    if (!std::filesystem::exists(path, ec)) {
        names.layers_.push_back({0, "Default"});
        return names;
    }
    const std::string label = root.label() + "/layers.json";
    const std::shared_ptr<const json::Document> shared = json::LoadShared(path, label);
    const json::Document& doc = *shared;
    if (!doc.root().IsArray())
        throw AssetError(label, doc.root().position(), "",
                         "expected a list of {\"index\": n, \"name\": \"...\"}");
    for (std::size_t i = 0; i < doc.root().Items().size(); ++i) {
        const json::Value& entry = doc.root().Items()[i];
        const std::string field = "[" + std::to_string(i) + "]";
        const json::Value* index = entry.IsObject() ? entry.Find("index") : nullptr;
        const json::Value* name = entry.IsObject() ? entry.Find("name") : nullptr;
        // The null tests come first, so Members() is reached only for an object. The size test
        // then refuses extra keys.
        if (index == nullptr || name == nullptr || entry.Members().size() != 2)
            throw AssetError(label, entry.position(), field, "expected {\"index\": n, \"name\": \"...\"}");
        if (!index->IsInteger() || index->AsInteger() < 0 || index->AsInteger() > 31)
            throw AssetError(label, index->position(), field + ".index",
                             "expected a whole number from 0 to 31");
        if (!name->IsString() || name->AsString().empty())
            throw AssetError(label, name->position(), field + ".name", "expected a layer name");
        const int at = static_cast<int>(index->AsInteger());
        // Unique indexes within 0 to 31 cap this list at 32 entries, so a plain scan is enough.
        for (const auto& [known, knownName] : names.layers_) {
            if (known == at)
                throw AssetError(label, index->position(), field + ".index", "layer index used twice");
            if (knownName == name->AsString())
                throw AssetError(label, name->position(), field + ".name", "layer name used twice");
        }
        names.layers_.push_back({at, name->AsString()});
    }
    // Pairs compare by index first, so entries written as 8 "Ground", 0 "Default" are listed as
    // "Default, Ground".
    std::sort(names.layers_.begin(), names.layers_.end());
    return names;
}

std::optional<int> LayerNames::Index(std::string_view name) const {
    for (const auto& [index, layer] : layers_) {
        if (layer == name)
            return index;
    }
    return std::nullopt;
}

std::string LayerNames::Name(int index) const {
    for (const auto& [i, layer] : layers_) {
        if (i == index)
            return layer;
    }
    return {};
}

std::string LayerNames::List() const {
    std::string list;
    for (const auto& [index, layer] : layers_)
        list += (list.empty() ? "" : ", ") + layer;
    return list;
}

}  // namespace platform
