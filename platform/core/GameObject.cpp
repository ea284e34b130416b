/*
 * Keeps the ownership tree of objects and components and tells the frame loop when its lists are
 * stale. Activity is worked out by walking up the parents, so hiding one object affects its whole
 * subtree without touching the children's own flags.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace platform {

GameObject::GameObject(std::string objectName, Scene* scene) : name(std::move(objectName)), scene_(scene) {
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, then components in reverse order of adding, the Transform last.
    children_.clear();
    // Popping one at a time fixes the order; the Transform, added first by the constructor,
    // outlives the other components.
    while (!components_.empty())
        components_.pop_back();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->activeSelf_)
            return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    MarkFrameListsChanged();
    if (!active)
        StopRoutinesOfInactive();
}

void GameObject::StopRoutinesOfInactive() {
    // When called from SetActive(false), the whole subtree is inactive, so the recursion reaches
    // every descendant.
    if (activeInHierarchy() || scene_ == nullptr)
        return;
    RoutineScheduler& routines = scene_->world().routines();
    for (const auto& c : components_)
        routines.StopAll(c.get());
    for (const auto& child : children_)
        child->StopRoutinesOfInactive();
}

Component& GameObject::AddComponentUncreated(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    components_.push_back(std::move(component));
    MarkFrameListsChanged();
    return *components_.back();
}

void GameObject::MarkFrameListsChanged() {
    GameObject* root = this;
    while (root->parent_ != nullptr)
        root = root->parent_;
    // Without lists there is nothing to mark, as new ones start out changed.
    if (root->frameLists_)
        root->frameLists_->changed = true;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (const auto& child : children_)
        child->SetSceneRecursive(scene);
}

}  // namespace platform
