/*
 * Loads one location into its own game session and tells where a unit put down at a given x and z
 * would land. The constructor needs its order: the scratch folder exists before the session that
 * uses it, and the location is loaded and stepped once before its navigation meshes are built.
 */
#include "editor/WorldGround.h"

#include <cmath>

#include "app/GameSession.h"
#include "app/ScratchDataDir.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/navigation/components/NavigationSurface.h"
#include "platform/physics/Layers.h"
#include "platform/physics/components/PhysicsWorld.h"
#include "units/GOD.h"

namespace editor {

namespace {

constexpr float kAimFrom = 60;  // above everything a location holds

}  // namespace

WorldGround::WorldGround(const std::filesystem::path& assetsDir, const std::string& locationPath)
    : scratch_(std::make_unique<app::ScratchDataDir>("editor")) {
    app::SessionOptions options;
    options.dataDir = scratch_->path();
    options.assetsDir = assetsDir;
    session_ = std::make_unique<app::GameSession>(options);
    session_->loader().LoadSingle(locationPath);
    session_->world().Step();
    // The level start puts the location's mesh in place (its bake); so does the editor.
    for (platform::NavigationSurface* surface :
         session_->world().FindObjectsOfType<platform::NavigationSurface>(true))
        surface->BuildNavMesh();
}

WorldGround::~WorldGround() {
    // The session uses the scratch folder, so it ends before the folder's owner does.
    session_.reset();
    scratch_.reset();
}

platform::World& WorldGround::world() {
    return session_->world();
}

platform::SceneLoader& WorldGround::loader() {
    return session_->loader();
}

std::optional<platform::Vector3> WorldGround::LandingPoint(float x, float z) {
    platform::RaycastHit hit;
    // The ray starts at y 60 and is 120 long, so it finds ground between 60 and -60, on the Ground
    // layer alone. Without a hit there is no landing point.
    if (!platform::Physics::Raycast(platform::Vector3(x, kAimFrom, z), -platform::math::Up(), 2 * kAimFrom,
                                    platform::physics::LayerMask::GetMask({"Ground"}), hit))
        return std::nullopt;
    return HandLandingPoint(session_->world(), hit.point);
}

}  // namespace editor
