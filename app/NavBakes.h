#pragma once
// Baked navigation meshes of the shipped locations: `skyhand bake` builds the mesh of every scene
// with a navigation surface and writes it beside the scene; `skyhand validate` reports a bake
// that no longer matches its scene (NavMeshBake.h).

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
class NavigationSurface;
}

namespace app {

// Bakes every scene of the assets folder that has a navigation surface. Prints one line per bake
// written to `out` and each failure to `err`; returns 0 when all were written, 1 otherwise.
int RunBake(const std::filesystem::path& assetsDir, std::ostream& out, std::ostream& err);

// One line per bake of the assets folder that is unreadable or stale:
// "assets/Scenes/Location_1.navmesh: stale: ...". A location without a bake is fine (its mesh is
// built at level start), and a folder without any bake is not looked at.
std::vector<std::string> CheckBakes(const std::filesystem::path& assetsDir);

// Every scene of the assets folder with a navigation surface, loaded alone in a session of its
// own: `visit` gets each surface with its scene's label; `fail` each scene that cannot be loaded.
void ForEachLocationSurface(
    const std::filesystem::path& assetsDir,
    const std::function<void(const std::string& sceneLabel, platform::NavigationSurface& surface)>& visit,
    const std::function<void(const std::string& error)>& fail);

}  // namespace app
