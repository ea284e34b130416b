/*
 * Builds the scene in two passes over the checked tree: the first makes the objects, parents
 * before children, and moves the components in; the second assigns references. The split lets a
 * reference point at an object that comes later in the tree. The passes meet through `made`, which
 * is keyed by the address of each description, so the description's vectors must not grow or move
 * in between.
 */
#include "platform/scenes/SceneBuilder.h"

#include <functional>
#include <unordered_map>

#include "platform/core/Transform.h"
#include "platform/scenes/ReferenceWalk.h"

namespace platform {

std::vector<GameObject*> BuildScene(SceneDescription& description, Scene& scene) {
    std::unordered_map<const ObjectDescription*, GameObject*> made;
    std::function<GameObject&(ObjectDescription&, GameObject*)> make =
        [&](ObjectDescription& d, GameObject* parent) -> GameObject& {
        GameObject& o = scene.CreateObject(d.name, parent);
        made[&d] = &o;
        o.layer = d.layer;
        o.transform().SetLocalPosition(d.position);
        o.transform().SetLocalRotation(d.rotation);
        o.transform().SetLocalScale(d.scale);
        if (!d.active)
            o.SetActive(false);
        for (ComponentDescription& c : d.components) {
            // The move leaves `instance` empty, so from here on the component is reached through
            // `made`, by the link pass and by targetOf.
            c.made = &o.AddComponentUncreated(std::move(c.instance));
            c.made->SetEnabled(c.enabled);
        }
        for (ObjectDescription& child : d.children)
            make(child, &o);
        return o;
    };
    std::vector<GameObject*> roots;
    for (ObjectDescription& d : description.roots)
        roots.push_back(&make(d, nullptr));

    const auto targetOf = [&](const ReferenceTarget& t) -> Object* {
        if (t.object == nullptr)
            return nullptr;
        GameObject* o = made.at(t.object);
        if (t.component == ReferenceTarget::kObject)
            return o;
        if (t.component == ReferenceTarget::kTransform)
            return &o->transform();
        // The index counts the description's own component list, which keeps its order and size
        // after the instances have moved out.
        return t.object->components[static_cast<std::size_t>(t.component)].made;
    };
    std::function<void(ObjectDescription&)> link = [&](ObjectDescription& d) {
        for (ComponentDescription& c : d.components) {
            if (c.resolved.empty())
                continue;
            VisitReferences(*c.made, [&](const std::string& path, const RefField& ref) {
                // A field with no entry here keeps the value it has; an entry whose target object
                // is null assigns null.
                for (const auto& [field, target] : c.resolved) {
                    if (field == path) {
                        ref.Assign(targetOf(target));  // checked while parsing
                        return;
                    }
                }
            });
        }
        for (ObjectDescription& child : d.children)
            link(child);
    };
    for (ObjectDescription& d : description.roots)
        link(d);
    return roots;
}

}  // namespace platform
