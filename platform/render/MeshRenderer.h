#pragma once
// Draws a primitive mesh with a material. Editor fields: "mesh" (box, sphere, capsule, cylinder,
// plane) and "material" (an asset path, "Assets/Materials/Grass.mat", or empty for none).
//
// The renderer starts on the shared material asset. material() gives the renderer its own
// instance on first use, so colour changes through it show on this renderer alone; a unit that
// fades to its death colour leaves every other unit wearing the same material untouched.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace platform {

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane };

template <>
struct EnumNames<PrimitiveMesh> {
    static constexpr std::array<std::string_view, 5> names{"box", "sphere", "capsule", "cylinder", "plane"};
};

class MeshRenderer final : public Component {
    SKYHAND_COMPONENT(MeshRenderer)

public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    // The material asset named in the editor; SetMaterial keeps it in step.
    std::string materialPath;

    void Fields(Archive& ar) override {
        ar("mesh", mesh);
        ar("material", materialPath);
    }
    // Loads the material asset, so a missing or bad material file fails when the scene loads.
    void OnCreate() override;

    // The material the renderer draws with: the shared asset, or its own instance once made.
    // None when no material is set.
    Material* sharedMaterial();
    std::shared_ptr<Material> sharedMaterialHandle();
    // The renderer's own material, copied from the shared one on first use (an empty "Lit"
    // material when none is set). Later calls return the same instance.
    Material& material();
    bool HasOwnMaterial() const { return ownsMaterial_; }

    // Draws with the material asset at `assetPath` (loaded through the world's MaterialLibrary),
    // or with `material` as it is; the renderer's own instance, if any, is dropped, so the next
    // material() call copies the new material.
    void SetMaterial(std::string_view assetPath);
    void SetMaterial(std::shared_ptr<Material> material);

    // Colour properties of the renderer's own instance (made on first use).
    Color GetColor(std::string_view property) { return material().GetColor(property); }
    void SetColor(std::string_view property, const Color& value) { material().SetColor(property, value); }

private:
    void Resolve();

    std::shared_ptr<Material> material_;
    std::string resolvedPath_;  // the materialPath that material_ was loaded for
    bool ownsMaterial_ = false;
};

}  // namespace platform
