/*
 * Converts a built mesh to a flat NavBake, a NavBake to file bytes, and each of them back. Saving
 * goes through BakeOf, BakeBytes and WriteBake; loading goes through ReadBake, ParseBake and
 * MeshFromBake. ParseBake and MeshFromBake each run NavBakeProblem, so a bake made in memory meets
 * the same checks as one from disk. Nothing here compares a loaded bake's hash with the scene's,
 * so the caller must do that against NavBakeHash. A process-wide map under one mutex holds bakes
 * by hash.
 */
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
#include "platform/files/ContentFile.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavTileCheck.h"

namespace platform {
namespace {

// Raise whenever NavMeshBuilder makes a different mesh from the same geometry and settings.
// 2: jump-down links from the edges of every top.
constexpr std::uint32_t kBuildVersion = 2;
// 2: the header carries a checksum of itself and the tile.
constexpr std::uint32_t kFormatVersion = 2;
constexpr char kMagic[8] = {'S', 'K', 'Y', 'N', 'A', 'V', 'M', 'S'};
// More than any one-tile mesh this game makes; a bigger number is a damaged file.
constexpr std::uint64_t kMaxTileBytes = 64ull << 20;

// 64-bit FNV-1a: each byte is xored in, then the state is multiplied by the prime. The result
// depends on the order and width of what is added, so reordering the Add calls or changing a type
// makes the hashes in existing files stop matching.
class Fnv1a {
public:
    template <class T>
    void Add(const T& value) {
        // The bytes are hashed as they lie in memory, so T must have no padding, whose contents
        // are unspecified. Floats count by their bits: 0.0f and -0.0f compare equal but hash
        // differently.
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
    void AddBytes(const unsigned char* bytes, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Copied to and from the file as raw bytes, so field order and sizes are the file format, and
// changing them or NavMeshConfig calls for a new kFormatVersion. The fields before config end at
// byte 60, config takes 52, and tileBytes starts at 112, a multiple of 8, which gives 120 without
// gaps.
struct Header {
    char magic[8];
    std::uint32_t format;
    std::uint32_t reserved;
    std::uint64_t hash;
    std::uint64_t checksum;  // of the header with this field 0, then of the tile
    std::int32_t polygonCount;
    float bounds[6];
    NavMeshConfig config;
    std::uint64_t tileBytes;
};
static_assert(std::is_trivially_copyable_v<Header>);
static_assert(sizeof(Header) == 120, "the header has no padding, so its bytes are its fields");

// The header is taken by value, so clearing the field leaves the caller's copy alone, and writer
// and reader hash the same bytes whatever the field holds.
std::uint64_t Checksum(Header header, std::span<const unsigned char> tile) {
    header.checksum = 0;
    Fnv1a sum;
    sum.AddBytes(reinterpret_cast<const unsigned char*>(&header), sizeof header);
    sum.AddBytes(tile.data(), tile.size());
    return sum.value();
}

std::string Describe(const std::filesystem::path& file, const std::string& what) {
    return file.string() + ": " + what;
}

// Hold this for as long as a reference or iterator into Cache() is in use. Both are function-local
// statics, created on first use, so they also work during another file's static initialisation.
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
    // Each list is preceded by its length, so values cannot shift from the end of one list to the
    // start of the next and give the same byte stream. The cast keeps the width the same whatever
    // size_t is.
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
    // A setting added to NavMeshConfig must be added here and in SameSettings too; otherwise
    // changing it would leave an old bake looking current.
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

std::optional<std::string> NavBakeProblem(const NavBake& bake) {
    if (std::string error = NavMeshBuilder::Validate(bake.config); !error.empty())
        return "its settings are out of range: " + error;
    // Equal bounds pass, so flat ground with min.y == max.y is accepted.
    if (!math::IsFinite(bake.boundsMin) || !math::IsFinite(bake.boundsMax) ||
        !(bake.boundsMin.x <= bake.boundsMax.x) || !(bake.boundsMin.y <= bake.boundsMax.y) ||
        !(bake.boundsMin.z <= bake.boundsMax.z))
        return std::string("its bounds are out of range");
    // No tile is the valid form of a mesh without floor, but only together with a polygon count of
    // 0.
    if (bake.tile.empty())
        return bake.polygonCount == 0 ? std::nullopt
                                      : std::optional<std::string>("it counts polygons but has no tile");
    if (std::optional<std::string> problem = NavTileProblem(bake.tile))
        return "its tile is damaged: " + *problem;
    // The cast relies on NavTileProblem having accepted the tile first.
    const auto* header = reinterpret_cast<const dtMeshHeader*>(bake.tile.data());
    // Detour's polyCount includes one polygon for each off-mesh link, so a lower count is
    // accepted: 40 against a polyCount of 43 passes, 44 does not.
    if (bake.polygonCount < 0 || bake.polygonCount > header->polyCount)
        return "it counts " + std::to_string(bake.polygonCount) + " polygons, its tile has " +
               std::to_string(header->polyCount);
    // The builder gives the tile the agent the settings describe.
    if (header->walkableRadius != bake.config.agentRadius ||
        header->walkableHeight != bake.config.agentHeight ||
        header->walkableClimb != bake.config.agentMaxClimb)
        return std::string("its tile was built for another agent than its settings describe");
    return std::nullopt;
}

std::unique_ptr<NavMesh> MeshFromBake(const NavBake& bake, std::string* error) {
    if (std::optional<std::string> problem = NavBakeProblem(bake)) {
        if (error)
            *error = *problem;
        return nullptr;
    }
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->config_ = bake.config;
    mesh->boundsMin_ = bake.boundsMin;
    mesh->boundsMax_ = bake.boundsMax;
    if (bake.tile.empty())
        return mesh;
    // Detour writes its links into the tile it is given and later releases it with its own
    // allocator, so it gets a private dtAlloc copy and the const bake stays unchanged.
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
        // Detour takes over the buffer only when init succeeds, so here it is still ours to free.
        // dtFreeNavMesh accepts null, which covers a failed dtAllocNavMesh.
        dtFree(data);
        dtFreeNavMesh(detour);
        if (error)
            *error = "the tile data is not a navigation mesh this build can load";
        return nullptr;
    }
    // From here the NavMesh destructor frees the Detour mesh, and the tile buffer with it.
    mesh->detour_ = detour;
    mesh->polygonCount_ = bake.polygonCount;
    return mesh;
}

std::filesystem::path BakePathFor(const std::filesystem::path& sceneFile, int surfaceIndex) {
    std::filesystem::path file = sceneFile;
    // The index counts from 0 but the name from 1: index 1 gives ".2.navmesh". Only the last
    // extension is replaced.
    file.replace_extension(surfaceIndex == 0 ? ".navmesh"
                                             : "." + std::to_string(surfaceIndex + 1) + ".navmesh");
    return file;
}

std::optional<NavBake> ParseBake(std::span<const unsigned char> bytes, std::string* error) {
    const auto fail = [&](const std::string& what) -> std::optional<NavBake> {
        if (error)
            *error = what;
        return std::nullopt;
    };
    Header header{};
    if (bytes.size() < sizeof header)
        return fail("too short for a baked navigation mesh");
    // Copied out instead of cast in place, because the span may start at an address not aligned
    // for Header.
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0)
        return fail("not a baked navigation mesh");
    if (header.format != kFormatVersion)
        return fail("baked by another version of the game (format " + std::to_string(header.format) + ")");
    const std::span<const unsigned char> tile = bytes.subspan(sizeof header);
    // The length must match exactly: a file of 150 bytes leaves 30 after the header, so tileBytes
    // has to be 30. It is compared before the tile is copied, so a wrong number never sizes an
    // allocation.
    if (header.tileBytes > tile.size())
        return fail("damaged: shorter than its tile");
    if (header.tileBytes < tile.size())
        return fail("damaged: longer than its tile");
    if (header.checksum != Checksum(header, tile))
        return fail("damaged: its checksum does not match its contents");
    NavBake bake;
    bake.hash = header.hash;
    bake.polygonCount = header.polygonCount;
    bake.boundsMin = Vector3(header.bounds[0], header.bounds[1], header.bounds[2]);
    bake.boundsMax = Vector3(header.bounds[3], header.bounds[4], header.bounds[5]);
    bake.config = header.config;
    bake.tile.assign(tile.begin(), tile.end());
    // A matching checksum only shows that the bytes are those that were summed, not that the
    // values make sense, so they are still checked.
    if (std::optional<std::string> problem = NavBakeProblem(bake))
        return fail("damaged: " + *problem);
    return bake;
}

std::optional<NavBake> ReadBake(const std::filesystem::path& file, std::string* error) {
    std::string bytes;
    try {
        bytes = ReadContentFile(file, sizeof(Header) + kMaxTileBytes);
    } catch (const ContentFileError& e) {
        if (error)
            *error = Describe(file, e.what());
        return std::nullopt;
    }
    std::optional<NavBake> bake =
        ParseBake(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), error);
    // ParseBake has set the message on each path that returns none; the file name is put in front
    // of it here.
    if (!bake && error)
        *error = Describe(file, *error);
    return bake;
}

std::vector<unsigned char> BakeBytes(const NavBake& bake) {
    // Zeroing the header also fixes the reserved field, so equal bakes give equal bytes.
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
    // Must come after every other header field is set, since the sum covers them all.
    header.checksum = Checksum(header, bake.tile);
    std::vector<unsigned char> bytes(sizeof header + bake.tile.size());
    std::memcpy(bytes.data(), &header, sizeof header);
    // An empty vector's data() may be null, which memcpy does not allow even for zero bytes.
    if (!bake.tile.empty())
        std::memcpy(bytes.data() + sizeof header, bake.tile.data(), bake.tile.size());
    return bytes;
}

// Floats are compared exactly, so settings holding a NaN differ even from themselves.
bool SameSettings(const NavMeshConfig& a, const NavMeshConfig& b) {
    return a.cellSize == b.cellSize && a.cellHeight == b.cellHeight && a.agentRadius == b.agentRadius &&
           a.agentHeight == b.agentHeight && a.agentMaxClimb == b.agentMaxClimb &&
           a.agentMaxSlope == b.agentMaxSlope && a.minRegionArea == b.minRegionArea &&
           a.mergeRegionArea == b.mergeRegionArea && a.maxEdgeLength == b.maxEdgeLength &&
           a.maxEdgeError == b.maxEdgeError && a.maxVertsPerPolygon == b.maxVertsPerPolygon &&
           a.detailSampleDistance == b.detailSampleDistance &&
           a.detailSampleMaxError == b.detailSampleMaxError;
}

void WriteBake(const std::filesystem::path& file, const NavBake& bake) {
    const std::vector<unsigned char> bytes = BakeBytes(bake);
    WriteFileAtomically(file, std::string(bytes.begin(), bytes.end()));
}

// The shared_ptr is copied while the lock is held, so the caller's bake outlives a later Clear()
// or replacement.
std::shared_ptr<const NavBake> NavBakeCache::Find(std::uint64_t hash) {
    std::lock_guard lock(CacheMutex());
    const auto it = Cache().find(hash);
    return it == Cache().end() ? nullptr : it->second;
}

// The bake must not be null, as its hash is read for the key. One with the same hash is replaced,
// and entries stay until Clear().
void NavBakeCache::Keep(std::shared_ptr<const NavBake> bake) {
    std::lock_guard lock(CacheMutex());
    // std::move is only a cast; the pointer is moved inside the assignment, after bake->hash has
    // been read.
    Cache()[bake->hash] = std::move(bake);
}

void NavBakeCache::Clear() {
    std::lock_guard lock(CacheMutex());
    Cache().clear();
}

}  // namespace platform
