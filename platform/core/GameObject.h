#pragma once
// A node of a scene: a name, a layer, shown or hidden, a Transform, components and children.
// A GameObject owns its components and its children; a Scene owns its root objects.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {

class Scene;
class Transform;

class GameObject final : public Object {
public:
    GameObject(std::string name, Scene* scene);
    ~GameObject() override;

    std::string name;
    int layer = 0;  // index into the named layers

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Shows or hides the object. Hiding stops the routines of every component that stops being
    // active (the object's and its children's).
    void SetActive(bool active);

    // Adds a component; OnCreate runs at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto& c = AddComponentUncreated(std::make_unique<T>(std::forward<Args>(args)...));
        c.OnCreate();
        return static_cast<T&>(c);
    }
    // Adds a component without calling OnCreate, for loaders that create a whole hierarchy first.
    Component& AddComponentUncreated(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                found.push_back(t);
        }
        return found;
    }
    // Depth first, this object first; hidden objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy())
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // The same into the caller's list (emptied first), so a caller can keep its storage.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const {
        found.clear();
        CollectInChildren(found, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->parent_) {
            if (T* t = o->GetComponent<T>())
                return t;
        }
        return nullptr;
    }

    bool IsDestroyRequested() const { return destroyRequested_; }

private:
    friend class Component;
    friend class Scene;
    friend class Transform;
    friend class World;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy())
            return;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                found.push_back(t);
        }
        for (const auto& child : children_)
            child->CollectInChildren(found, includeInactive);
    }
    void StopRoutinesOfInactive();
    void SetSceneRecursive(Scene* scene);
    // Something that decides which components the frame visits changed in this object's
    // hierarchy (shown or hidden, a component added, removed, enabled or disabled, a child added,
    // removed or moved): its root's frame lists are made again before the next frame.
    void MarkFrameListsChanged();

    // The frame loop's lists for the hierarchy of a root object, in query order, kept from frame
    // to frame (World::Step) and made again only after MarkFrameListsChanged. Made the first time
    // the object is a root at a frame's start.
    struct FrameLists {
        std::vector<Component*> starting;      // not started yet
        std::vector<Component*> updating;      // with an Update
        std::vector<Component*> lateUpdating;  // with a LateUpdate
        bool changed = true;
    };

    Scene* scene_;
    GameObject* parent_ = nullptr;
    Transform* transform_;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    std::unique_ptr<FrameLists> frameLists_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace platform
