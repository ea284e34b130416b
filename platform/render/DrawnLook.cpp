/*
 * Starts from the defaults, lets the material replace colour and lighting, then applies the
 * nearest feedback look on top.
 */
#include "platform/render/DrawnLook.h"

#include "platform/core/World.h"
#include "platform/render/EffectLayer.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

DrawnLook LookOf(World& world, MeshRenderer& renderer) {
    DrawnLook drawn;
    if (const Material* material = renderer.sharedMaterial()) {
        // Asked first, since GetColor on a missing property warns and gives alpha 0, which Shown()
        // counts as invisible.
        if (material->HasColor("_BaseColor"))
            drawn.color = material->GetColor("_BaseColor");
        drawn.lit = material->shader != "Unlit";
    }
    const EffectLayer* effects = world.FindService<EffectLayer>();
    const ObjectLook* look = effects != nullptr ? effects->LookInParents(renderer.gameObject()) : nullptr;
    if (look != nullptr) {
        const float flash = math::Clamp01(look->flash);
        const Color c = drawn.color;
        // Each channel closes that share of its gap to 1: 0.2 at flash 0.5 becomes 0.6.
        drawn.color = {c.r + (1 - c.r) * flash, c.g + (1 - c.g) * flash, c.b + (1 - c.b) * flash,
                       c.a * math::Clamp01(look->alpha)};
        drawn.offset = look->offset;
    }
    return drawn;
}

}  // namespace platform
