#pragma once
// A material: the shader that draws a surface and its named colour properties ("_BaseColor").
//
// Material assets are `.mat` JSON files under assets/Materials/:
//     { "shader": "Lit", "colors": { "_BaseColor": [0.8, 0.2, 0.2, 1] } }
// A colour is [r, g, b] or [r, g, b, a] (alpha 1 when left out). Assets are loaded once per path
// and shared by every renderer that names them (MaterialLibrary); a renderer that changes its
// colours first makes its own instance (MeshRenderer::material()), so the others keep theirs.

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/json/JsonValue.h"
#include "platform/math/Math.h"

namespace platform {

// The shaders the renderers know how to draw.
inline constexpr std::array<std::string_view, 2> kKnownShaders{"Lit", "Unlit"};

class Material {
public:
    Material() = default;
    Material(std::string name, std::string shader) : name_(std::move(name)), shader(std::move(shader)) {}

    // The material file's name without folder and extension ("Grass"); instances add " (Instance)".
    const std::string& name() const { return name_; }
    // The asset path it was loaded from ("Assets/Materials/Grass.mat"); empty for instances and
    // materials made in code.
    const std::string& assetPath() const { return assetPath_; }
    // True for a renderer's own copy of a shared material.
    bool IsInstance() const { return isInstance_; }

    // A renderer's own copy of `source`, with the same shader and colours.
    static std::shared_ptr<Material> InstanceOf(const Material& source);

    bool HasColor(std::string_view property) const;
    // The colour property's value; a property the material does not have reads as transparent
    // black, with one warning per material and property (a misnamed property in code or data).
    Color GetColor(std::string_view property) const;
    // Sets the property, adding it when the material does not have it yet.
    void SetColor(std::string_view property, const Color& value);
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

    // Reads a material from a parsed `.mat` document. `file` names the file in errors
    // ("assets/Materials/Grass.mat"); `assetPath` becomes its assetPath(). Throws AssetError
    // "file:line:column: field: problem".
    static Material FromJson(const json::Value& root, const std::string& file, const std::string& assetPath);

private:
    friend class MaterialLibrary;  // names the materials it is given by the path they are shared under

    std::string name_;

public:
    std::string shader = "Lit";

private:
    std::string assetPath_;
    bool isInstance_ = false;
    std::map<std::string, Color, std::less<>> colors_;
    mutable std::set<std::string, std::less<>> warnedMissing_;
};

}  // namespace platform
