/*
 * Keeps a renderer's material in step with its path field and swaps in a private copy when one is
 * asked for. The accessors call Resolve first, which loads from the world's library if the path
 * has changed. Once ownsMaterial_ is set, Resolve leaves the material alone until SetMaterial
 * replaces it.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/World.h"
#include "platform/render/MaterialLibrary.h"

namespace platform {

void MeshRenderer::OnCreate() {
    Resolve();
}

void MeshRenderer::Resolve() {
    // The editor field may be rewritten after creation (copies, tools); follow it then.
    if (ownsMaterial_ || (material_ != nullptr && resolvedPath_ == materialPath))
        return;
    material_ = materialPath.empty() ? nullptr : world().Service<MaterialLibrary>().Load(materialPath);
    resolvedPath_ = materialPath;
}

Material* MeshRenderer::sharedMaterial() {
    return sharedMaterialHandle().get();
}

std::shared_ptr<Material> MeshRenderer::sharedMaterialHandle() {
    Resolve();
    return material_;
}

Material& MeshRenderer::material() {
    Resolve();
    if (!ownsMaterial_) {
        material_ = material_ != nullptr ? Material::InstanceOf(*material_)
                                         : Material::InstanceOf(Material("Default-Material", "Lit"));
        ownsMaterial_ = true;
    }
    return *material_;
}

void MeshRenderer::SetMaterial(std::string_view assetPath) {
    if (assetPath.empty()) {
        SetMaterial(std::shared_ptr<Material>());
        return;
    }
    // Loaded before anything is changed, so a path that throws leaves the current material in
    // place.
    auto loaded = world().Service<MaterialLibrary>().Load(assetPath);
    SetMaterial(std::move(loaded));
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    // Handing the renderer its own instance back keeps it as the renderer's own.
    ownsMaterial_ = material != nullptr && material == material_ && ownsMaterial_;
    material_ = std::move(material);
    materialPath = material_ != nullptr ? material_->assetPath() : std::string();
    // Matching paths stop Resolve from replacing the material just set, including one made in code
    // whose path is empty.
    resolvedPath_ = materialPath;
}

}  // namespace platform
