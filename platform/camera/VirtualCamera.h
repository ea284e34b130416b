#pragma once
// A virtual camera: while its object is shown (and the component enabled) it takes over the main
// camera's view. Among several shown, the highest priority wins; on equal priority the one shown
// last. When the live virtual camera changes, the view blends linearly (position, and rotation
// along the shortest arc) over `blendTime` seconds of game time: into a virtual camera over its
// blendTime, back to the main camera's own pose over the blendTime of the one that was live.
// The blend runs on the frame clock in every backend, so a recorded game replays headless to
// the same rays; a blendTime of 0 cuts at once.

#include <cstdint>

#include "platform/core/Component.h"

namespace platform {

class CameraSystem;

class VirtualCamera final : public Component {
    SKYHAND_COMPONENT(VirtualCamera)

public:
    int priority = 10;
    float blendTime = 0.5f;  // seconds

    void Fields(Archive& ar) override {
        ar("priority", priority);
        ar("blendTime", blendTime);
    }
    ~VirtualCamera() override;
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class CameraSystem;
    CameraSystem* system_ = nullptr;  // services outlive components
    bool wasLive_ = false;
    std::uint64_t shownSerial_ = 0;
};

}  // namespace platform
