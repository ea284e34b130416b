#include "platform/physics/Layers.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/physics/PositionedJson.h"

namespace platform::physics {
namespace {

using detail::PositionedJson;

[[noreturn]] void Fail(const PositionedJson& doc, const std::string& pointer, const std::string& problem) {
    const std::string field = PositionedJson::FieldPath(pointer);
    throw LayerError(doc.Where(pointer) + ": " + (field.empty() ? "" : field + ": ") + problem);
}

std::unique_ptr<LayerTable>& CurrentTable() {
    static std::unique_ptr<LayerTable> table;
    return table;
}

}  // namespace

LayerTable LayerTable::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw LayerError(file.string() + ": cannot read the layers file");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

LayerTable LayerTable::Parse(std::string_view text, std::string_view fileLabel) {
    const PositionedJson doc = PositionedJson::Parse(text, fileLabel);
    const nlohmann::json& root = doc.Root();
    if (!root.is_array())
        Fail(doc, "", "expected a list of layers, each {\"index\": n, \"name\": \"...\"}");

    LayerTable table;
    table.source_ = fileLabel;
    for (std::size_t i = 0; i < root.size(); ++i) {
        const std::string entry = "/" + std::to_string(i);
        const nlohmann::json& layer = root[i];
        if (!layer.is_object())
            Fail(doc, entry, "expected an object with \"index\" and \"name\"");
        for (const auto& [key, value] : layer.items()) {
            if (key != "index" && key != "name")
                Fail(doc, entry + "/" + key, "unknown field");
        }
        if (!layer.contains("index"))
            Fail(doc, entry, "missing \"index\"");
        if (!layer.contains("name"))
            Fail(doc, entry, "missing \"name\"");

        const nlohmann::json& index = layer["index"];
        if (!index.is_number_integer() || index.get<std::int64_t>() < 0 ||
            index.get<std::int64_t>() >= kMaxLayers)
            Fail(doc, entry + "/index",
                 "expected a whole number from 0 to " + std::to_string(kMaxLayers - 1));
        const nlohmann::json& name = layer["name"];
        if (!name.is_string() || name.get<std::string>().empty())
            Fail(doc, entry + "/name", "expected a non-empty string");

        const int at = index.get<int>();
        const std::string& text_name = name.get_ref<const std::string&>();
        if (!table.names_[at].empty())
            Fail(doc, entry + "/index",
                 "layer " + std::to_string(at) + " is already named \"" + table.names_[at] + "\"");
        if (const int other = table.LayerIndex(text_name); other >= 0)
            Fail(doc, entry + "/name",
                 "layer name \"" + text_name + "\" is already used by layer " + std::to_string(other));
        table.names_[at] = text_name;
    }
    return table;
}

int LayerTable::LayerIndex(std::string_view name) const {
    if (name.empty())
        return -1;
    for (int i = 0; i < kMaxLayers; ++i) {
        if (names_[i] == name)
            return i;
    }
    return -1;
}

const std::string& LayerTable::LayerName(int index) const {
    static const std::string none;
    return index >= 0 && index < kMaxLayers ? names_[index] : none;
}

LayerMask LayerTable::MaskOf(std::string_view name) const {
    const int index = LayerIndex(name);
    if (index < 0)
        throw LayerError("unknown physics layer \"" + std::string(name) + "\"" +
                         (source_.empty() ? std::string() : " (layers of " + source_ + ")"));
    return LayerMask::Of(index);
}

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

void SetCurrentLayers(LayerTable table) {
    CurrentTable() = std::make_unique<LayerTable>(std::move(table));
}

const LayerTable& CurrentLayers() {
    if (!CurrentTable())
        throw LayerError("physics layers are not loaded yet (load assets/layers.json first)");
    return *CurrentTable();
}

void LoadCurrentLayers(const std::filesystem::path& file) {
    SetCurrentLayers(LayerTable::Load(file));
}

int LayerIndex(std::string_view name) {
    return CurrentLayers().LayerIndex(name);
}

}  // namespace platform::physics
