/*
 * Reads the table of layer names from JSON, answers lookups by name and index, and holds the one
 * current table used by the free functions and LayerMask::GetMask. Load and Parse differ only in
 * where the text comes from; both end in FromDocument, which throws at the first fault and so
 * yields a whole table or none. A current table must be set before CurrentLayers or what relies on
 * it is called, or they throw.
 */
#include "platform/physics/Layers.h"

#include <memory>

#include "platform/json/JsonDocument.h"

namespace platform::physics {
namespace {

// `field` is the path within the file, such as "[2].index". Because this does not return,
// FromDocument can use what it has just checked.
[[noreturn]] void Fail(const json::Document& doc, const json::Value& at, const std::string& field,
                       const std::string& problem) {
    throw LayerError(doc.file(), at.position(), field, problem);
}

// The reader's own errors (not JSON, a field given twice) are raised as LayerError, so callers
// catch one type for every fault of a layers file.
template <class Read>
json::Document ReadLayersFile(Read&& read) {
    try {
        return read();
    } catch (const LayerError&) {
        // Goes first so that a LayerError passes through unchanged and is not built a second time.
        throw;
    } catch (const AssetError& e) {
        throw LayerError(e.file(), e.position(), e.field(), e.problem());
    }
}

// A static inside a function is made on first use, so it does not depend on the order in which
// globals are initialised. Null until a table is set.
std::unique_ptr<LayerTable>& CurrentTable() {
    static std::unique_ptr<LayerTable> table;
    return table;
}

}  // namespace

LayerTable LayerTable::Load(const std::filesystem::path& file) {
    return FromDocument(ReadLayersFile([&] { return json::Document::Load(file, file.string()); }));
}

LayerTable LayerTable::Parse(std::string_view text, std::string_view fileLabel) {
    return FromDocument(ReadLayersFile([&] { return json::Document::Parse(text, std::string(fileLabel)); }));
}

LayerTable LayerTable::FromDocument(const json::Document& doc) {
    const json::Value& root = doc.root();
    if (!root.IsArray())
        Fail(doc, root, "", "expected a list of layers, each {\"index\": n, \"name\": \"...\"}");

    LayerTable table;
    table.source_ = doc.file();
    for (std::size_t i = 0; i < root.Items().size(); ++i) {
        const std::string entry = "[" + std::to_string(i) + "]";
        const json::Value& layer = root.Items()[i];
        if (!layer.IsObject())
            Fail(doc, layer, entry, "expected an object with \"index\" and \"name\"");
        // Runs before the missing-field checks, so a misspelt key is reported under its own name
        // and not as a missing field.
        for (const json::Member& member : layer.Members()) {
            if (member.key != "index" && member.key != "name")
                Fail(doc, member.value, entry + "." + member.key, "unknown field");
        }
        const json::Value* index = layer.Find("index");
        const json::Value* name = layer.Find("name");
        if (index == nullptr)
            Fail(doc, layer, entry, "missing \"index\"");
        if (name == nullptr)
            Fail(doc, layer, entry, "missing \"name\"");

        // The order matters: AsInteger is read only once the value is known to be an integer that
        // fits.
        if (!index->IsInteger() || !index->IntegerFits() || index->AsInteger() < 0 ||
            index->AsInteger() >= kMaxLayers)
            Fail(doc, *index, entry + ".index",
                 "expected a whole number from 0 to " + std::to_string(kMaxLayers - 1));
        // An empty string in `names_` marks an unnamed layer, so it cannot serve as a name.
        if (!name->IsString() || name->AsString().empty())
            Fail(doc, *name, entry + ".name", "expected a non-empty string");

        const int at = static_cast<int>(index->AsInteger());
        const std::string& layerName = name->AsString();
        if (!table.names_[at].empty())
            Fail(doc, *index, entry + ".index",
                 "layer " + std::to_string(at) + " is already named \"" + table.names_[at] + "\"");
        // With "Water" at layer 3, a second "Water" at layer 5 fails here with `other` at 3.
        // Unique names let LayerIndex stop at the first match.
        if (const int other = table.LayerIndex(layerName); other >= 0)
            Fail(doc, *name, entry + ".name",
                 "layer name \"" + layerName + "\" is already used by layer " + std::to_string(other));
        table.names_[at] = layerName;
    }
    return table;
}

int LayerTable::LayerIndex(std::string_view name) const {
    // Otherwise an empty name would match the first unnamed layer.
    if (name.empty())
        return -1;
    for (int i = 0; i < kMaxLayers; ++i) {
        if (names_[i] == name)
            return i;
    }
    return -1;
}

// An index out of range gives a reference to a shared empty string, the same answer as for an
// unnamed layer.
const std::string& LayerTable::LayerName(int index) const {
    static const std::string none;
    return index >= 0 && index < kMaxLayers ? names_[index] : none;
}

// Unlike LayerIndex, which answers -1, an unknown name throws here, so a mistyped name cannot
// quietly drop out of a mask.
LayerMask LayerTable::MaskOf(std::string_view name) const {
    const int index = LayerIndex(name);
    if (index < 0)
        throw LayerError(source_.empty() ? "physics layers" : source_,
                         "unknown physics layer \"" + std::string(name) + "\"");
    return LayerMask::Of(index);
}

// The union of the named layers; a single unknown name throws for the whole list.
LayerMask LayerTable::Mask(std::initializer_list<std::string_view> names) const {
    LayerMask mask;
    for (std::string_view name : names)
        mask = mask | MaskOf(name);
    return mask;
}

LayerMask LayerTable::Mask(std::span<const std::string> names) const {
    LayerMask mask;
    for (const std::string& name : names)
        mask = mask | MaskOf(name);
    return mask;
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    return CurrentLayers().Mask(names);
}

// Destroys the table before it, so references from an earlier CurrentLayers call must not be kept
// across this.
void SetCurrentLayers(LayerTable table) {
    CurrentTable() = std::make_unique<LayerTable>(std::move(table));
}

const LayerTable& CurrentLayers() {
    if (!CurrentTable())
        throw LayerError("assets/layers.json", "physics layers are not loaded yet (load this file first)");
    return *CurrentTable();
}

void LoadCurrentLayers(const std::filesystem::path& file) {
    // The load finishes before the swap, so a faulty file leaves the current table in place.
    SetCurrentLayers(LayerTable::Load(file));
}

// An unknown name gives -1, but having no current table throws.
int LayerIndex(std::string_view name) {
    return CurrentLayers().LayerIndex(name);
}

}  // namespace platform::physics
