/*
 * Enters the virtual camera in its world's CameraSystem on creation and takes it out on
 * destruction, whichever of OnDestroy and the destructor runs first.
 */
#include "platform/camera/VirtualCamera.h"

#include "platform/camera/CameraSystem.h"
#include "platform/core/World.h"

namespace platform {

VirtualCamera::~VirtualCamera() {
    if (system_ != nullptr)
        system_->Remove(*this);
}

void VirtualCamera::OnCreate() {
    world().Service<CameraSystem>().Add(*this);
}

void VirtualCamera::OnDestroy() {
    if (system_ != nullptr)
        system_->Remove(*this);
}

}  // namespace platform
