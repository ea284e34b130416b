/*
 * Stores a pose relative to the parent and works out the world pose on request. Each world getter
 * climbs the parent chain through the parent's own getters and caches nothing, so a moved parent
 * shows at once in its descendants, and deep hierarchies cost more. The world setters do the
 * inverse, turning a world value into a local one. SetParent also moves ownership of the object
 * between its parent's children and the scene's roots.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace platform {

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p != nullptr ? &p->transform() : nullptr;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p != nullptr ? p->lossyScale() * localScale_ : localScale_;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p != nullptr ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
    const Transform* p = parent();
    localPosition_ = p != nullptr ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p != nullptr ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
    const Transform* p = parent();
    localRotation_ = p != nullptr ? glm::normalize(glm::inverse(p->rotation()) * world) : world;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale, then rotation, then translation: at position (1,0,0) with scale 2 and no rotation,
    // (0,0,3) becomes (1,0,6).
    return position() + rotation() * (lossyScale() * local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Vector3 s = lossyScale();
    const Vector3 unrotated = glm::inverse(rotation()) * (world - position());
    // An axis with zero scale has no inverse; it yields 0 rather than infinity or NaN, which
    // SetPosition would store.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, s.x), safeDiv(unrotated.y, s.y), safeDiv(unrotated.z, s.z)};
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 dir = worldPoint - position();
    if (math::Length(dir) < 1e-6f)
        return;
    SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = gameObject();
    GameObject* target = newParent != nullptr ? &newParent->gameObject() : nullptr;
    if (target == self.parent_)
        return;
    // Climbs from the new parent: with A over B over C, moving A under C meets A and changes
    // nothing.
    for (GameObject* o = target; o != nullptr; o = o->parent_) {
        if (o == &self)
            return;  // would make a cycle
    }
    // Both are read before the move, because afterwards they would be computed through the new
    // parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();

    std::unique_ptr<GameObject> owned;
    self.MarkFrameListsChanged();  // the hierarchy it leaves
    if (self.parent_ != nullptr) {
        auto& siblings = self.parent_->children_;
        for (auto it = siblings.begin(); it != siblings.end(); ++it) {
            if (it->get() == &self) {
                owned = std::move(*it);
                siblings.erase(it);
                break;
            }
        }
    } else {
        owned = self.scene_->Take(self);
    }
    if (target != nullptr) {
        self.parent_ = target;
        if (target->scene_ != self.scene_)
            self.SetSceneRecursive(target->scene_);
        target->children_.push_back(std::move(owned));
    } else {
        self.parent_ = nullptr;
        self.scene_->Adopt(std::move(owned));
    }
    self.MarkFrameListsChanged();  // the hierarchy it joins (itself, when it is a root now)
    // Only position and rotation are restored. The local scale stays as it was, so the world scale
    // changes if the two parents are scaled differently.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    self.StopRoutinesOfInactive();
}

int Transform::childCount() const {
    return static_cast<int>(gameObject().children().size());
}

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject().children();
    if (index < 0 || index >= static_cast<int>(children.size()))
        return nullptr;
    return &children[static_cast<std::size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : gameObject().children()) {
        if (child->name == head) {
            if (slash == std::string_view::npos)
                return &child->transform();
            // Siblings may share a name: for "a/b", a first "a" without a child "b" does not end
            // the search, and the next "a" is tried.
            if (Transform* t = child->transform().Find(path.substr(slash + 1)))
                return t;
        }
    }
    return nullptr;
}

}  // namespace platform
