#pragma once
// Makes the camera components known to scene files. Header-only so this library needs the scene
// loader only where the application calls it. TweenDriver is made by code, never by scenes.

#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scenes/ComponentRegistry.h"

namespace platform {

inline void RegisterCameraComponents(ComponentRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<VirtualCamera>();
}

}  // namespace platform
