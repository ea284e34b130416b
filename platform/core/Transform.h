#pragma once
// Position, rotation and scale of a GameObject in its hierarchy. Every GameObject has exactly one,
// made with it; the hierarchy itself (parent, children) belongs to the GameObjects.

#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {

class Transform final : public Component {
    SKYHAND_COMPONENT(Transform)

public:
    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
        SetPosition(p);
        SetRotation(r);
    }

    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& r) { localRotation_ = r; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * math::Forward(); }
    Vector3 right() const { return rotation() * math::Right(); }
    Vector3 up() const { return rotation() * math::Up(); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;

    // Turns forward (+z) towards the point; does nothing when the point is at the position.
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = math::Up());

    Transform* parent() const;
    // Re-parents (nullptr: to the scene root). With worldPositionStays the world pose is kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // The direct child named `name`, or a descendant for a path "a/b/c"; nullptr when none.
    Transform* Find(std::string_view path) const;

private:
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace platform
