/*
 * Owns a scene's root objects and passes ownership on when one leaves. Take and Adopt form a pair:
 * the first releases a root, the second appends it to another scene's roots and sets the scene of
 * its whole subtree.
 */
#include "platform/core/Scene.h"

#include "platform/core/Transform.h"

namespace platform {

Scene::~Scene() {
    while (!roots_.empty())
        roots_.pop_back();
}

GameObject& Scene::CreateObject(std::string objectName, GameObject* parent) {
    auto object = std::make_unique<GameObject>(std::move(objectName), this);
    GameObject& ref = *object;
    if (parent != nullptr) {
        object->parent_ = parent;
        // The parent's scene wins over this one, so a subtree never spans two scenes.
        object->SetSceneRecursive(parent->scene_);
        parent->children_.push_back(std::move(object));
        parent->MarkFrameListsChanged();
    } else {
        roots_.push_back(std::move(object));
    }
    return ref;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        visit(o);
        // By index, so children that visit appends are reached too, without a broken iterator.
        for (std::size_t i = 0; i < o.children().size(); ++i)
            walk(*o.children()[i]);
    };
    for (std::size_t i = 0; i < roots_.size(); ++i)
        walk(*roots_[i]);
}

std::unique_ptr<GameObject> Scene::Take(GameObject& root) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == &root) {
            auto owned = std::move(*it);
            roots_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Scene::Adopt(std::unique_ptr<GameObject> root) {
    root->SetSceneRecursive(this);
    roots_.push_back(std::move(root));
}

}  // namespace platform
