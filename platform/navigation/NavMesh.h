#pragma once
// A built navigation mesh: one tile of walkable polygons over the whole input, with the
// configuration it was made with. Made by NavMeshBuilder, used through NavWorld.

#include <memory>
#include <string>

#include "platform/math/Math.h"
#include "platform/navigation/NavMeshConfig.h"

class dtNavMesh;

namespace platform {

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // True when the input had no walkable floor: nothing can stand or walk on this mesh.
    bool Empty() const { return detour_ == nullptr; }
    int PolygonCount() const { return polygonCount_; }
    // The one-way jump-down links from the edges of tops to the floor below (Detour's off-mesh
    // connections), each with its start and end.
    int JumpCount() const;
    struct Jump {
        Vector3 from;
        Vector3 to;
    };
    Jump JumpAt(int index) const;
    const NavMeshConfig& Config() const { return config_; }
    // The bounds of the input geometry (the mesh lies inside them).
    const Vector3& BoundsMin() const { return boundsMin_; }
    const Vector3& BoundsMax() const { return boundsMax_; }

    // The Detour mesh, for the navigation module and its benchmarks; null when Empty().
    dtNavMesh* Detour() const { return detour_; }

private:
    friend class NavMeshBuilder;
    friend std::unique_ptr<NavMesh> MeshFromBake(const struct NavBake& bake, std::string* error);
    NavMesh() = default;

    dtNavMesh* detour_ = nullptr;
    int polygonCount_ = 0;
    NavMeshConfig config_;
    Vector3 boundsMin_{0};
    Vector3 boundsMax_{0};
};

struct NavMeshBuildResult {
    std::unique_ptr<NavMesh> mesh;  // set on success (possibly an empty mesh)
    std::string error;              // set on failure: what was wrong, naming the field or triangle
    explicit operator bool() const { return mesh != nullptr; }
};

}  // namespace platform
