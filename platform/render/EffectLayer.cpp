/*
 * Stores looks by object id rather than by pointer, and finds the one that applies by walking up
 * the parents.
 */
#include "platform/render/EffectLayer.h"

#include "platform/core/GameObject.h"

namespace platform {

void EffectLayer::SetLook(const GameObject& object, const ObjectLook& look) {
    looks_[Key(object.Id())] = look;
}

const ObjectLook* EffectLayer::LookOf(const GameObject& object) const {
    const auto it = looks_.find(Key(object.Id()));
    // The pointer survives later insertions, but not Clear().
    return it != looks_.end() ? &it->second : nullptr;
}

const ObjectLook* EffectLayer::LookInParents(const GameObject& object) const {
    if (looks_.empty())
        return nullptr;
    // Starting at the object itself lets its own look win; looks are not combined.
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (const ObjectLook* look = LookOf(*o))
            return look;
    }
    return nullptr;
}

void EffectLayer::Clear() {
    rings.clear();
    glows.clear();
    markers.clear();
    cameraShake = Vector3(0, 0, 0);
    looks_.clear();
}

}  // namespace platform
