#pragma once
// Baked navigation meshes: a built mesh kept in a file beside its location scene, so a level
// start loads it instead of building it. A bake carries a hash of the geometry and settings it
// was built from; one whose hash no longer matches the scene is stale and is built anew.
//
// File ("<scene>.navmesh" next to "<scene>.skene"): the magic "SKYNAVMS", the format version,
// the hash, a checksum, the polygon count, the bounds, the settings, the tile's length and then
// Detour's own tile data, all little-endian as this machine writes them. The tile data is exactly
// what a fresh build packs, so a loaded mesh has the same polygons as a fresh one.
//
// A bake is a file like any other the game reads: before Detour sees a tile, the checksum (of the
// header and the tile) must match, the settings must be ones a build accepts, and every count,
// index and size inside the tile must fit the tile (NavTileCheck.h). A bake that fails any check is
// treated like a stale one: one warning naming the file, and the mesh is built anew.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshConfig.h"

namespace platform {

struct NavBake {
    std::uint64_t hash = 0;
    int polygonCount = 0;
    Vector3 boundsMin{0};
    Vector3 boundsMax{0};
    NavMeshConfig config;
    std::vector<unsigned char> tile;  // Detour's tile data; empty for a mesh without floor
};

// The hash of what a mesh is built from: every vertex, triangle and solid box of the geometry,
// every setting, and the version of the build itself (raised whenever the builder changes what
// it makes from the same input).
std::uint64_t NavBakeHash(const NavGeometry& geometry, const NavMeshConfig& config);

// The bake of a built mesh.
NavBake BakeOf(const NavMesh& mesh, std::uint64_t hash);
// What is wrong with a bake's settings, bounds or tile, or nothing when Detour may load it.
std::optional<std::string> NavBakeProblem(const NavBake& bake);
// A mesh made from a bake; the bake is copied. Null with `error` set when the bake has a problem
// (NavBakeProblem) or Detour refuses the tile.
std::unique_ptr<NavMesh> MeshFromBake(const NavBake& bake, std::string* error = nullptr);
// Whether two sets of settings are the same, field by field.
bool SameSettings(const NavMeshConfig& a, const NavMeshConfig& b);

// The bake file that belongs to a scene file: "Location_1.skene" -> "Location_1.navmesh"; the
// n-th surface of a scene (n from 1) past the first adds ".n": "Location_1.2.navmesh".
std::filesystem::path BakePathFor(const std::filesystem::path& sceneFile, int surfaceIndex = 0);

// Reads a bake; none with `error` naming the file and what is wrong when it is missing or bad.
// The file is read as a content file (a regular file, no bigger than any bake can be).
std::optional<NavBake> ReadBake(const std::filesystem::path& file, std::string* error);
// The same from the file's bytes; `error` says what is wrong without naming a file.
std::optional<NavBake> ParseBake(std::span<const unsigned char> bytes, std::string* error);
// The bytes of a bake's file.
std::vector<unsigned char> BakeBytes(const NavBake& bake);
// Writes a bake through a temporary file in the same folder, flushed and moved into place.
// Throws std::runtime_error naming the file.
void WriteBake(const std::filesystem::path& file, const NavBake& bake);

// Meshes built or loaded in this run, by hash, so a level reloaded (a restart, the next level on
// the same location) reuses the mesh it already had in memory.
class NavBakeCache {
public:
    static std::shared_ptr<const NavBake> Find(std::uint64_t hash);
    static void Keep(std::shared_ptr<const NavBake> bake);
    static void Clear();
};

}  // namespace platform
