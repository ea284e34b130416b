/*
 * Keeps plain pointers to the registered cameras and picks the main camera and the live virtual
 * camera from them on demand. Adding or removing a camera also sets or clears its pointer back to
 * this registry, which the cameras' destructors test. Choosing the live virtual camera also
 * updates the shown state stored in each one, so that query is not const.
 */
#include "platform/camera/CameraSystem.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/World.h"

namespace platform {
namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end())
        list.push_back(&item);
}

template <class T>
void RemoveFrom(std::vector<T*>& list, T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

bool Qualifies(const Camera& camera) {
    return camera.isMain && camera.IsActiveAndEnabled();
}

}  // namespace

void CameraSystem::Add(Camera& camera) {
    AddOnce(cameras_, camera);
    camera.system_ = this;
}
void CameraSystem::Remove(Camera& camera) {
    RemoveFrom(cameras_, camera);
    camera.system_ = nullptr;
}
void CameraSystem::Add(VirtualCamera& camera) {
    AddOnce(virtualCameras_, camera);
    camera.system_ = this;
}
void CameraSystem::Remove(VirtualCamera& camera) {
    RemoveFrom(virtualCameras_, camera);
    camera.system_ = nullptr;
}

Camera* CameraSystem::MainCamera() const {
    Camera* only = nullptr;
    int count = 0;
    for (Camera* c : cameras_) {
        if (Qualifies(*c)) {
            only = c;
            ++count;
        }
    }
    // With no or one candidate the order cannot matter, so the walk over the world's components is
    // kept for real ties.
    if (count <= 1)
        return only;
    // Several candidates: the scenes' order decides, as for any "first active" query.
    Camera* first = nullptr;
    world_.ForEachComponent([&](Component& component) {
        auto* camera = dynamic_cast<Camera*>(&component);
        if (camera != nullptr && Qualifies(*camera))
            first = camera;
        return first == nullptr;
    });
    return first;
}

VirtualCamera* CameraSystem::LiveVirtualCamera() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : virtualCameras_) {
        const bool live = v->IsActiveAndEnabled();
        // Only a change from not live to live draws a new serial, so a camera that stays shown
        // keeps its rank. With equal priorities, serial 2 beats serial 1; a higher priority wins
        // whatever the serials.
        if (live && !v->wasLive_)
            v->shownSerial_ = ++shownCounter_;
        // Must come before the skip below, or a hidden camera would keep wasLive_ set and get no
        // new serial when shown again.
        v->wasLive_ = live;
        if (!live)
            continue;
        if (best == nullptr || v->priority > best->priority ||
            (v->priority == best->priority && v->shownSerial_ > best->shownSerial_))
            best = v;
    }
    return best;
}

}  // namespace platform
