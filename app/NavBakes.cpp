/*
 * Goes through the scenes that hold a navigation surface and either writes a baked mesh for each
 * surface or checks the one on disk. Both jobs use ForEachLocationSurface, which loads the scenes
 * in turn and hands over their surfaces, and differ in the callbacks they pass. They meet in the
 * hash: baking stores NavBakeHash of the geometry and settings, and checking computes it again
 * from the loaded scene and compares.
 */
#include "app/NavBakes.h"

#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>
#include "app/ScratchDataDir.h"

#include <unistd.h>

#include "app/GameSession.h"
#include "app/ScratchDataDir.h"
#include "platform/navigation/NavMeshBake.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/components/NavigationSurface.h"
#include "platform/scenes/AssetRoot.h"
#include "platform/scenes/SceneDescription.h"

namespace app {
namespace {

// Searches the description tree depth first and stops at the first match, so a surface on a nested
// child counts as much as one on a root. An empty list gives false.
bool HasSurface(const std::vector<platform::ObjectDescription>& objects) {
    for (const platform::ObjectDescription& object : objects) {
        for (const platform::ComponentDescription& component : object.components) {
            if (component.type == "NavigationSurface")
                return true;
        }
        if (HasSurface(object.children))
            return true;
    }
    return false;
}

}  // namespace

// One session serves all the scenes, so a failure to set it up escapes to the caller, while one
// inside a scene goes to `fail` and the loop moves on. That includes whatever `visit` throws: the
// scene's remaining surfaces are then skipped. The surfaces live in the session's world, so
// `visit` must not keep them.
void ForEachLocationSurface(
    const std::filesystem::path& assetsDir,
    const std::function<void(const std::string& sceneLabel, platform::NavigationSurface& surface)>& visit,
    const std::function<void(const std::string& error)>& fail) {
    // Loading a scene needs a session, and a session a data directory.
    const ScratchDataDir scratch("bake");
    SessionOptions options;
    options.dataDir = scratch.path();
    options.assetsDir = assetsDir;
    // Declared after `scratch`, so it is destroyed first and closes its stores while `scratch`
    // still exists.
    GameSession session(options);
    const platform::AssetRoot& root = session.loader().root();
    for (const platform::AssetFile& scene : root.FindFiles(".skene")) {
        try {
            // The description is enough to rule a scene out, which spares loading those without a
            // surface.
            const std::unique_ptr<platform::SceneDescription> description =
                session.loader().Check(scene.projectPath);
            if (!HasSurface(description->roots))
                continue;
            session.loader().LoadSingle(scene.projectPath);
            // The world is stepped directly: a fault stays set until Start(), which is not called
            // here, so session.Step() would throw one scene's fault again for the scenes after it.
            session.world().Step();
            for (platform::NavigationSurface* surface :
                 session.world().FindObjectsOfType<platform::NavigationSurface>(true))
                visit(scene.label, *surface);
        } catch (const std::exception& e) {
            fail(scene.label + ": " + e.what());
        }
    }
}

int RunBake(const std::filesystem::path& assetsDir, std::ostream& out, std::ostream& err) {
    int failures = 0;
    int written = 0;
    ForEachLocationSurface(
        assetsDir,
        [&](const std::string& sceneLabel, platform::NavigationSurface& surface) {
            const std::optional<std::filesystem::path> file = surface.BakeFile();
            if (!file) {
                err << sceneLabel << ": no place for its bake\n";
                ++failures;
                return;
            }
            const platform::NavGeometry geometry = surface.CollectGeometry();
            const platform::NavMeshConfig config = surface.Config();
            const platform::NavMeshBuildResult result = platform::NavMeshBuilder::Build(geometry, config);
            if (!result) {
                err << sceneLabel << ": " << result.error << "\n";
                ++failures;
                return;
            }
            // The hash is taken from the very geometry and settings the mesh was built from. If
            // writing throws, `written` is not raised and the error callback counts the failure.
            platform::WriteBake(*file,
                                platform::BakeOf(*result.mesh, platform::NavBakeHash(geometry, config)));
            out << "baked " << file->string() << " (" << result.mesh->PolygonCount() << " polygons)\n";
            ++written;
        },
        [&](const std::string& error) {
            err << error << "\n";
            ++failures;
        });
    out << written << " navigation mesh" << (written == 1 ? "" : "es") << " baked\n";
    // Only failures decide the code: a folder without surfaces prints "0 navigation meshes baked"
    // and returns 0.
    return failures == 0 ? 0 : 1;
}

static void CheckEach(const std::filesystem::path& assetsDir, std::vector<std::string>& problems);

std::vector<std::string> CheckBakes(const std::filesystem::path& assetsDir) {
    std::vector<std::string> problems;
    // A folder without bakes builds its meshes at each level start; nothing to check.
    if (platform::AssetRoot(assetsDir).FindFiles(".navmesh").empty())
        return problems;
    try {
        // `problems` is filled in place, so lines found before an exception are still returned.
        CheckEach(assetsDir, problems);
    } catch (const std::exception&) {
        // The session itself cannot be set up on this folder: the validator says why.
    }
    return problems;
}

static void CheckEach(const std::filesystem::path& assetsDir, std::vector<std::string>& problems) {
    ForEachLocationSurface(
        assetsDir,
        [&](const std::string& sceneLabel, platform::NavigationSurface& surface) {
            const std::optional<std::filesystem::path> file = surface.BakeFile();
            std::error_code ec;
            if (!file || !std::filesystem::exists(*file, ec))
                return;  // not baked: built at level start
            std::string error;
            const std::optional<platform::NavBake> bake = platform::ReadBake(*file, &error);
            // The first branch that fits wins, so a surface adds at most one line. The hash covers
            // the settings too: changing one in the scene makes both settings and hash differ,
            // which is stale. Settings that differ under a matching hash mean the scene is as it
            // was baked and the copy in the file is off, which is damaged.
            if (!bake) {
                problems.push_back(error + " (the baked navigation mesh of " + sceneLabel +
                                   "; `skyhand bake` writes it)");
            } else if (!platform::SameSettings(bake->config, surface.Config()) &&
                       bake->hash == platform::NavBakeHash(surface.CollectGeometry(), surface.Config())) {
                problems.push_back(
                    file->string() + ": damaged: its settings are not the ones it was baked from " +
                    "(the baked navigation mesh of " + sceneLabel + "; `skyhand bake` writes it)");
            } else if (bake->hash != platform::NavBakeHash(surface.CollectGeometry(), surface.Config())) {
                problems.push_back(file->string() + ": stale: " + sceneLabel +
                                   " or its navigation settings changed since it was baked (`skyhand bake` "
                                   "bakes it again)");
            } else if (!platform::MeshFromBake(*bake, &error)) {
                // Every check passed, yet Detour itself refuses the tile: the level start would too.
                problems.push_back(file->string() + ": " + error + " (the baked navigation mesh of " +
                                   sceneLabel + "; `skyhand bake` writes it)");
            }
        },
        // A scene or asset that does not load is the validator's to report, once; its bake
        // cannot be judged.
        [](const std::string&) {});
}

}  // namespace app
