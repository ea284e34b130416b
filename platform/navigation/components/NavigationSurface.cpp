/*
 * Gives a world its navmesh from the box colliders of a scene, trying the cheapest source first.
 * CollectGeometry and Config produce the input, and a hash over both identifies the mesh that
 * belongs to it. BuildNavMesh looks that hash up in the in-memory cache, then compares it with the
 * bake file that BakeFile locates, and builds only when neither serves. A mesh read from file or
 * built anew goes into the cache, so the next load with equal input stops at the first step.
 */
#include "platform/navigation/components/NavigationSurface.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshBake.h"
#include "platform/navigation/components/NavigationSystem.h"
#include "platform/physics/Layers.h"
#include "platform/physics/components/Collider.h"
#include "platform/scenes/SceneLoader.h"

namespace platform {

void NavigationSurface::Fields(Archive& ar) {
    ar("layers", layers);
    ar("cellSize", cellSize);
    ar("cellHeight", cellHeight);
    ar("agentRadius", agentRadius);
    ar("agentHeight", agentHeight);
    ar("agentMaxClimb", agentMaxClimb);
    ar("agentMaxSlope", agentMaxSlope);
}

// These settings feed both the hash and the build, so a new setting has to be copied here to
// affect either.
NavMeshConfig NavigationSurface::Config() const {
    NavMeshConfig config;
    config.cellSize = cellSize;
    config.cellHeight = cellHeight;
    config.agentRadius = agentRadius;
    config.agentHeight = agentHeight;
    config.agentMaxClimb = agentMaxClimb;
    config.agentMaxSlope = agentMaxSlope;
    return config;
}

// The surface's object must belong to a scene. Layer names are turned into indices on each call,
// so edits to `layers` count from the next build; an empty list collects nothing.
NavGeometry NavigationSurface::CollectGeometry() const {
    std::vector<int> layerIndices;
    for (const std::string& name : layers)
        layerIndices.push_back(physics::LayerIndex(name));
    NavGeometry geometry;
    gameObject().scene()->ForEachObject([&](GameObject& object) {
        // Hidden objects and, below, disabled boxes are left out, so showing or hiding an obstacle
        // changes the geometry and with it the hash.
        if (!object.activeInHierarchy())
            return;
        if (std::find(layerIndices.begin(), layerIndices.end(), object.layer) == layerIndices.end())
            return;
        for (BoxCollider* box : object.GetComponents<BoxCollider>()) {
            if (!box->enabled())
                continue;
            const Transform& t = object.transform();
            // Boxes are handed over in world space: the centre goes through the whole transform,
            // the size is scaled per axis and the rotation is passed separately. A size of (1, 2,
            // 1) under a scale of (2, 1, 3) becomes (2, 2, 3).
            geometry.AddBox(t.TransformPoint(box->center), box->size * t.lossyScale(), t.rotation());
        }
    });
    return geometry;
}

// One scene can hold several surfaces, so the file is chosen by scene path plus this surface's
// position among them. The result is only a path; the file itself need not exist.
std::optional<std::filesystem::path> NavigationSurface::BakeFile() const {
    const Scene* scene = gameObject().scene();
    const SceneLoader* loader = SceneLoader::CurrentOrNull();
    if (scene == nullptr || scene->path().empty() || loader == nullptr)
        return std::nullopt;
    int index = 0;
    bool found = false;
    // Counts the surfaces visited before this one: the first gets 0, the third gets 2. The walk
    // does not stop at the match, so `found` keeps later surfaces from raising the index. Changing
    // the order of surfaces changes which file each one uses.
    scene->ForEachObject([&](GameObject& object) {
        for (NavigationSurface* surface : object.GetComponents<NavigationSurface>()) {
            if (surface == this)
                found = true;
            else if (!found)
                ++index;
        }
    });
    // Resolve may throw for a scene path it cannot place; that simply means there is no bake, and
    // BuildNavMesh goes on to build.
    try {
        return BakePathFor(loader->root().Resolve(scene->path(), false).file, index);
    } catch (const std::exception&) {
        return std::nullopt;  // not a scene of the assets folder
    }
}

// Each source that fails falls through to the next, so a damaged or stale bake costs time and a
// warning but not the mesh. False comes only from a failed build.
bool NavigationSurface::BuildNavMesh() {
    NavWorld& navWorld = NavigationSystem::Of(world()).navWorld();
    const NavGeometry geometry = CollectGeometry();
    const NavMeshConfig config = Config();
    const std::uint64_t hash = NavBakeHash(geometry, config);

    // Reloaded: the same mesh is still in memory.
    if (const std::shared_ptr<const NavBake> kept = NavBakeCache::Find(hash)) {
        // A kept bake that yields no mesh is not an error here; the file is tried next.
        if (std::unique_ptr<NavMesh> mesh = MeshFromBake(*kept)) {
            navWorld.SetMesh(std::move(mesh));
            return true;
        }
    }
    if (const std::optional<std::filesystem::path> file = BakeFile()) {
        // With an error code, exists() reports a file system error as false instead of throwing,
        // so an unreadable location is treated like a missing bake.
        std::error_code ec;
        if (std::filesystem::exists(*file, ec)) {
            std::string error;
            if (std::optional<NavBake> bake = ReadBake(*file, &error)) {
                // The hash covers the settings; a bake whose own settings differ is damaged.
                if (bake->hash == hash && !SameSettings(bake->config, config)) {
                    Log::Warning("navigation: " + file->string() +
                                 ": damaged: its settings are not the ones it was baked from; building the "
                                 "mesh anew. `skyhand bake` bakes it again");
                } else if (bake->hash == hash) {
                    if (std::unique_ptr<NavMesh> mesh = MeshFromBake(*bake, &error)) {
                        navWorld.SetMesh(std::move(mesh));
                        // Comes after MeshFromBake because the move empties `bake`. Keeping it
                        // lets a reload skip reading the file.
                        NavBakeCache::Keep(std::make_shared<const NavBake>(std::move(*bake)));
                        return true;
                    }
                    Log::Warning("navigation: " + file->string() + ": " + error + "; building the mesh anew");
                } else {
                    Log::Warning(
                        "navigation: " + file->string() +
                        ": the baked mesh is stale (its scene or navigation settings changed since it "
                        "was baked); building the mesh anew. `skyhand bake` bakes it again");
                }
            } else {
                Log::Warning("navigation: " + error + "; building the mesh anew");
            }
        }
    }

    // A failed build is logged by the navigation world itself.
    if (!navWorld.Build(geometry, config))
        return false;
    // The fresh mesh is stored under the hash of the input it was built from, which is what the
    // next call will look up.
    if (const NavMesh* mesh = navWorld.Mesh())
        NavBakeCache::Keep(std::make_shared<const NavBake>(BakeOf(*mesh, hash)));
    return true;
}

}  // namespace platform
