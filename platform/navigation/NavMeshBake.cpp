#include "platform/navigation/NavMeshBake.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>
#include <type_traits>

#include "DetourNavMesh.h"
#include "platform/files/AtomicFile.h"

namespace platform {
namespace {

// Raise whenever NavMeshBuilder makes a different mesh from the same geometry and settings.
constexpr std::uint32_t kBuildVersion = 1;
constexpr std::uint32_t kFormatVersion = 1;
constexpr char kMagic[8] = {'S', 'K', 'Y', 'N', 'A', 'V', 'M', 'S'};
// More than any one-tile mesh this game makes; a bigger number is a damaged file.
constexpr std::uint64_t kMaxTileBytes = 64ull << 20;

class Fnv1a {
public:
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            hash_ ^= b;
            hash_ *= 0x100000001b3ull;
        }
    }
    void Add(const Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

struct Header {
    char magic[8];
    std::uint32_t format;
    std::uint32_t reserved;
    std::uint64_t hash;
    std::int32_t polygonCount;
    float bounds[6];
    NavMeshConfig config;
    std::uint64_t tileBytes;
};
static_assert(std::is_trivially_copyable_v<Header>);

std::string Describe(const std::filesystem::path& file, const std::string& what) {
    return file.string() + ": " + what;
}

std::mutex& CacheMutex() {
    static std::mutex mutex;
    return mutex;
}
std::map<std::uint64_t, std::shared_ptr<const NavBake>>& Cache() {
    static std::map<std::uint64_t, std::shared_ptr<const NavBake>> cache;
    return cache;
}

}  // namespace

std::uint64_t NavBakeHash(const NavGeometry& geometry, const NavMeshConfig& config) {
    Fnv1a h;
    h.Add(kBuildVersion);
    h.Add(static_cast<std::uint64_t>(geometry.vertices.size()));
    for (const Vector3& v : geometry.vertices)
        h.Add(v);
    h.Add(static_cast<std::uint64_t>(geometry.indices.size()));
    for (std::uint32_t i : geometry.indices)
        h.Add(i);
    h.Add(static_cast<std::uint64_t>(geometry.solids.size()));
    for (const NavGeometry::SolidBox& box : geometry.solids) {
        h.Add(box.center);
        h.Add(box.halfExtents);
        h.Add(box.rotation.x);
        h.Add(box.rotation.y);
        h.Add(box.rotation.z);
        h.Add(box.rotation.w);
    }
    h.Add(config.cellSize);
    h.Add(config.cellHeight);
    h.Add(config.agentRadius);
    h.Add(config.agentHeight);
    h.Add(config.agentMaxClimb);
    h.Add(config.agentMaxSlope);
    h.Add(config.minRegionArea);
    h.Add(config.mergeRegionArea);
    h.Add(config.maxEdgeLength);
    h.Add(config.maxEdgeError);
    h.Add(config.maxVertsPerPolygon);
    h.Add(config.detailSampleDistance);
    h.Add(config.detailSampleMaxError);
    return h.value();
}

NavBake BakeOf(const NavMesh& mesh, std::uint64_t hash) {
    NavBake bake;
    bake.hash = hash;
    bake.polygonCount = mesh.PolygonCount();
    bake.boundsMin = mesh.BoundsMin();
    bake.boundsMax = mesh.BoundsMax();
    bake.config = mesh.Config();
    if (const dtNavMesh* detour = mesh.Detour()) {
        const dtMeshTile* tile = detour->getTile(0);
        if (tile != nullptr && tile->data != nullptr)
            bake.tile.assign(tile->data, tile->data + tile->dataSize);
    }
    return bake;
}

std::unique_ptr<NavMesh> MeshFromBake(const NavBake& bake, std::string* error) {
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->config_ = bake.config;
    mesh->boundsMin_ = bake.boundsMin;
    mesh->boundsMax_ = bake.boundsMax;
    if (bake.tile.empty())
        return mesh;
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bake.tile.size()), DT_ALLOC_PERM));
    if (data == nullptr) {
        if (error)
            *error = "out of memory";
        return nullptr;
    }
    std::memcpy(data, bake.tile.data(), bake.tile.size());
    dtNavMesh* detour = dtAllocNavMesh();
    if (detour == nullptr ||
        dtStatusFailed(detour->init(data, static_cast<int>(bake.tile.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(detour);
        if (error)
            *error = "the tile data is not a navigation mesh this build can load";
        return nullptr;
    }
    mesh->detour_ = detour;
    mesh->polygonCount_ = bake.polygonCount;
    return mesh;
}

std::filesystem::path BakePathFor(const std::filesystem::path& sceneFile, int surfaceIndex) {
    std::filesystem::path file = sceneFile;
    file.replace_extension(surfaceIndex == 0 ? ".navmesh"
                                             : "." + std::to_string(surfaceIndex + 1) + ".navmesh");
    return file;
}

std::optional<NavBake> ReadBake(const std::filesystem::path& file, std::string* error) {
    const auto fail = [&](const std::string& what) -> std::optional<NavBake> {
        if (error)
            *error = Describe(file, what);
        return std::nullopt;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return fail("no such file");
    std::ifstream in(file, std::ios::binary);
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header))
        return fail("too short for a baked navigation mesh");
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0)
        return fail("not a baked navigation mesh");
    if (header.format != kFormatVersion)
        return fail("baked by another version of the game (format " + std::to_string(header.format) + ")");
    if (header.tileBytes > kMaxTileBytes)
        return fail("damaged: its tile claims " + std::to_string(header.tileBytes) + " bytes");
    NavBake bake;
    bake.hash = header.hash;
    bake.polygonCount = header.polygonCount;
    bake.boundsMin = Vector3(header.bounds[0], header.bounds[1], header.bounds[2]);
    bake.boundsMax = Vector3(header.bounds[3], header.bounds[4], header.bounds[5]);
    bake.config = header.config;
    bake.tile.resize(static_cast<std::size_t>(header.tileBytes));
    if (!bake.tile.empty() &&
        !in.read(reinterpret_cast<char*>(bake.tile.data()), static_cast<std::streamsize>(bake.tile.size())))
        return fail("damaged: shorter than its tile");
    if (in.peek() != std::char_traits<char>::eof())
        return fail("damaged: longer than its tile");
    return bake;
}

void WriteBake(const std::filesystem::path& file, const NavBake& bake) {
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.format = kFormatVersion;
    header.hash = bake.hash;
    header.polygonCount = bake.polygonCount;
    const float bounds[6] = {bake.boundsMin.x, bake.boundsMin.y, bake.boundsMin.z,
                             bake.boundsMax.x, bake.boundsMax.y, bake.boundsMax.z};
    std::memcpy(header.bounds, bounds, sizeof bounds);
    header.config = bake.config;
    header.tileBytes = bake.tile.size();

    std::string bytes(sizeof header + bake.tile.size(), '\0');
    std::memcpy(bytes.data(), &header, sizeof header);
    if (!bake.tile.empty())
        std::memcpy(bytes.data() + sizeof header, bake.tile.data(), bake.tile.size());
    WriteFileAtomically(file, bytes);
}

std::shared_ptr<const NavBake> NavBakeCache::Find(std::uint64_t hash) {
    std::lock_guard lock(CacheMutex());
    const auto it = Cache().find(hash);
    return it == Cache().end() ? nullptr : it->second;
}

void NavBakeCache::Keep(std::shared_ptr<const NavBake> bake) {
    std::lock_guard lock(CacheMutex());
    Cache()[bake->hash] = std::move(bake);
}

void NavBakeCache::Clear() {
    std::lock_guard lock(CacheMutex());
    Cache().clear();
}

}  // namespace platform
