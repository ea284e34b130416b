#pragma once
// Per-world registry of the cameras and virtual cameras, so finding the main camera or the live
// virtual camera does not walk every component of the scenes.

#include <cstdint>
#include <vector>

namespace platform {

class Camera;
class VirtualCamera;
class World;

class CameraSystem {
public:
    explicit CameraSystem(World& world) : world_(world) {}
    CameraSystem(const CameraSystem&) = delete;
    CameraSystem& operator=(const CameraSystem&) = delete;

    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);

    // The first shown, enabled Camera with isMain, in query order; nullptr when none.
    Camera* MainCamera() const;
    // The shown, enabled virtual camera of highest priority (ties: the one shown last).
    VirtualCamera* LiveVirtualCamera();

private:
    World& world_;
    std::vector<Camera*> cameras_;
    std::vector<VirtualCamera*> virtualCameras_;
    std::uint64_t shownCounter_ = 0;
};

}  // namespace platform
