/*
 * Turns a parsed material document into a Material and serves its colours by name. FromJson walks
 * the members once, checking each value through ReadColor or against the known shaders, and the
 * first problem throws an AssetError carrying a position in the document. InstanceOf gives a
 * renderer a copy whose colours can change while the source stays as it was. Lookups take a
 * string_view and use the maps' transparent comparison, so a string is built only when a name has
 * to be stored or logged.
 */
#include "platform/render/Material.h"

#include <algorithm>

#include "platform/json/AssetError.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

// Cuts after the last slash and before the last dot: "Assets/Materials/Grass.mat" gives "Grass".
// Without a slash, npos + 1 wraps to 0 and the whole string is kept. A leading dot is not taken
// for an extension, so ".mat" stays ".mat".
std::string NameFromPath(const std::string& assetPath) {
    std::string name = assetPath.substr(assetPath.find_last_of('/') + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

std::string KnownShaderList() {
    std::string list;
    for (std::string_view s : kKnownShaders)
        list += (list.empty() ? "" : ", ") + std::string(s);
    return list;
}

Color ReadColor(const json::Value& value, const std::string& file, const std::string& field) {
    if (!value.IsArray() || (value.Items().size() != 3 && value.Items().size() != 4))
        throw AssetError(file, value.position(), field,
                         "expected a colour [r, g, b] or [r, g, b, a], got " + std::string(value.KindName()));
    // Alpha starts at 1 and the loop overwrites only the channels given, so [0.8, 0.2, 0.2]
    // becomes (0.8, 0.2, 0.2, 1).
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < value.Items().size(); ++i) {
        const json::Value& channel = value.Items()[i];
        const std::string channelField = field + "[" + std::to_string(i) + "]";
        if (!channel.IsNumber())
            throw AssetError(file, channel.position(), channelField,
                             "expected a number, got " + std::string(channel.KindName()));
        const double v = channel.AsDouble();
        // Colours above 1 are allowed (bright, emissive looks); below 0 is never meaningful.
        if (v < 0)
            throw AssetError(file, channel.position(), channelField, "a colour channel cannot be negative");
        channels[i] = static_cast<float>(v);
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

std::shared_ptr<Material> Material::InstanceOf(const Material& source) {
    // assetPath_ is left empty on the copy, and warnedMissing_ starts empty too, so an instance
    // gives its own warnings.
    auto copy = std::make_shared<Material>(source.name_ + " (Instance)", source.shader);
    copy->colors_ = source.colors_;
    copy->isInstance_ = true;
    return copy;
}

bool Material::HasColor(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}

Color Material::GetColor(std::string_view property) const {
    if (auto it = colors_.find(property); it != colors_.end())
        return it->second;
    // insert reports true only for a name not yet in the set, which limits a lookup repeated every
    // frame to one log line. The set is mutable because this getter is const.
    if (warnedMissing_.insert(std::string(property)).second)
        Log::Warning("Material '" + name_ + "' has no colour property '" + std::string(property) + "'");
    return {0, 0, 0, 0};
}

void Material::SetColor(std::string_view property, const Color& value) {
    if (auto it = colors_.find(property); it != colors_.end())
        it->second = value;
    else
        colors_.emplace(std::string(property), value);
}

Material Material::FromJson(const json::Value& root, const std::string& file, const std::string& assetPath) {
    if (!root.IsObject())
        throw AssetError(
            file, root.position(), "",
            "expected an object with \"shader\" and \"colors\", got " + std::string(root.KindName()));
    // The empty shader is a placeholder that cannot leave this function: the haveShader check
    // after the loop throws unless a known one replaced it.
    Material material(NameFromPath(assetPath), "");
    material.assetPath_ = assetPath;
    bool haveShader = false;
    for (const json::Member& member : root.Members()) {
        if (member.key == "shader") {
            if (!member.value.IsString())
                throw AssetError(file, member.value.position(), "shader",
                                 "expected a string, got " + std::string(member.value.KindName()));
            const std::string& shader = member.value.AsString();
            if (std::find(kKnownShaders.begin(), kKnownShaders.end(), shader) == kKnownShaders.end())
                throw AssetError(file, member.value.position(), "shader",
                                 "unknown shader '" + shader + "' (known: " + KnownShaderList() + ")");
            material.shader = shader;
            haveShader = true;
        } else if (member.key == "colors") {
            if (!member.value.IsObject())
                throw AssetError(
                    file, member.value.position(), "colors",
                    "expected an object of named colours, got " + std::string(member.value.KindName()));
            for (const json::Member& color : member.value.Members())
                material.colors_[color.key] = ReadColor(color.value, file, "colors." + color.key);
        } else {
            throw AssetError(file, member.keyPosition, member.key,
                             "unknown field (a material has \"shader\" and \"colors\")");
        }
    }
    if (!haveShader)
        throw AssetError(file, root.position(), "shader", "missing");
    return material;
}

}  // namespace platform
