// Baked meshes: what is written is read back as the same mesh, a change of geometry or setting
// changes the hash, and a damaged file is refused with its name and what is wrong.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "DetourNavMesh.h"

#include "platform/navigation/NavMeshBake.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "tests/navigation/NavFixture.h"

namespace platform::test {
namespace {

// Places in the header that the tests below rely on: the file mark at its start, the format number
// at byte 8, the checksum in bytes 24 to 31 and the tile's length in the last eight, from byte
// 112.
constexpr std::size_t kHeaderBytes = 120;  // the bake's own header, before the tile

// Rounds up to the next multiple of 4, as Detour pads its tables: 5 gives 8, while 8 stays 8 and 0
// stays 0.
constexpr std::size_t Align4(std::size_t bytes) {
    return (bytes + 3) & ~std::size_t{3};
}

// Gives each test a folder of its own under the system's temporary one. The test's name is part of
// the path, so two tests of this suite do not write into the same folder, and TearDown removes it
// with its files even when an assertion has failed.
class NavMeshBakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("skyhand-bake-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(NavMeshBakeTest, ALoadedBakeIsTheMeshAFreshBuildMakes) {
    const NavGeometry geometry = FixtureGeometry();
    const NavMeshBuildResult fresh = NavMeshBuilder::Build(geometry, {});
    ASSERT_TRUE(fresh) << fresh.error;
    const std::filesystem::path file = folder / "Place.navmesh";
    // BakeOf takes the hash from its caller and does not work it out, so what is read back below
    // has to match what is handed in here.
    WriteBake(file, BakeOf(*fresh.mesh, NavBakeHash(geometry, {})));

    std::string error;
    const std::optional<NavBake> read = ReadBake(file, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->hash, NavBakeHash(geometry, {}));
    const std::unique_ptr<NavMesh> loaded = MeshFromBake(*read, &error);
    ASSERT_NE(loaded, nullptr) << error;
    // Only the tiles are compared, byte for byte, so the hash of 0 given for the fresh mesh has no
    // bearing on the result.
    EXPECT_EQ(BakeOf(*loaded, read->hash).tile, BakeOf(*fresh.mesh, 0).tile);
    EXPECT_EQ(loaded->PolygonCount(), fresh.mesh->PolygonCount());

    // The same way round the wall on both.
    NavWorld freshWorld;
    ASSERT_TRUE(freshWorld.Build(geometry));
    NavWorld loadedWorld;
    loadedWorld.SetMesh(MeshFromBake(*read));
    const NavPath a = freshWorld.CalculatePath(kSouth, kNorth);
    const NavPath b = loadedWorld.CalculatePath(kSouth, kNorth);
    EXPECT_EQ(a.status, NavPathStatus::Complete);
    EXPECT_EQ(a.status, b.status);
    // Corners are compared exactly, without a tolerance: equal tiles leave no room for a path that
    // differs even by rounding.
    EXPECT_EQ(a.corners, b.corners);
}

TEST_F(NavMeshBakeTest, TheHashFollowsEveryChangeOfGeometryAndSettings) {
    const NavGeometry geometry = FixtureGeometry();
    const std::uint64_t base = NavBakeHash(geometry, {});
    // Geometry built a second time must give the same hash, so nothing that differs between two
    // equal objects, such as an address, may enter into it.
    EXPECT_EQ(NavBakeHash(FixtureGeometry(), {}), base);

    NavGeometry moved = FixtureGeometry();
    moved.AddBox({-6, 0.5f, -6}, {1, 1, 1});
    EXPECT_NE(NavBakeHash(moved, {}), base);
    NavGeometry nudged = FixtureGeometry();
    nudged.vertices[0].x += 0.001f;
    EXPECT_NE(NavBakeHash(nudged, {}), base);
    // Each settings case starts from the defaults and changes one field, so a field left out of
    // the hash shows up by itself.
    NavMeshConfig wider;
    wider.agentRadius += 0.1f;
    EXPECT_NE(NavBakeHash(geometry, wider), base);
    NavMeshConfig detail;
    detail.detailSampleMaxError *= 2;
    EXPECT_NE(NavBakeHash(geometry, detail), base);
}

TEST_F(NavMeshBakeTest, DamagedOrForeignFilesAreRefusedWithWhatIsWrong) {
    const NavGeometry geometry = FixtureGeometry();
    const NavMeshBuildResult fresh = NavMeshBuilder::Build(geometry, {});
    ASSERT_TRUE(fresh);
    const std::filesystem::path good = folder / "Good.navmesh";
    WriteBake(good, BakeOf(*fresh.mesh, 1));
    // Read in binary, as text mode could change line endings on some platforms, and kept in a
    // string so that the cases can cut, replace and append bytes.
    const auto bytes = [&] {
        std::ifstream in(good, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const auto write = [&](const std::string& name, const std::string& content) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before ReadBake opens it.
        std::ofstream(folder / name, std::ios::binary) << content;
        return folder / name;
    };
    struct Case {
        std::filesystem::path file;
        std::string message;
    };
    // The files are written while this table is filled, before the first one is read. Cutting to
    // 10 bytes leaves less than a header; the mark is replaced by another of the same 4 bytes, so
    // the length stays right; the last two are off by 5 bytes missing and 1 too many.
    const Case cases[] = {
        {folder / "Missing.navmesh", "cannot be read: No such file or directory"},
        {folder, "not a regular file"},
        {write("Old.navmesh", std::string(bytes).replace(8, 1, "\x01")),
         "baked by another version of the game (format 1)"},
        {write("Short.navmesh", bytes.substr(0, 10)), "too short for a baked navigation mesh"},
        {write("Foreign.navmesh", "PNG!" + bytes.substr(4)), "not a baked navigation mesh"},
        {write("Cut.navmesh", bytes.substr(0, bytes.size() - 5)), "damaged: shorter than its tile"},
        {write("Long.navmesh", bytes + "x"), "damaged: longer than its tile"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadBake(c.file, &error));
        // The whole message is compared, beginning with the file's path, so that a reader can tell
        // which file was refused.
        EXPECT_EQ(error, c.file.string() + ": " + c.message);
    }
}

// A tile whose bytes were changed inside, or a header whose checksum was made to fit damaged
// contents: refused before Detour sees the tile, naming what is wrong.
TEST_F(NavMeshBakeTest, DamagedTilesAndSettingsAreRefusedBeforeDetourSeesThem) {
    const NavMeshBuildResult fresh = NavMeshBuilder::Build(FixtureGeometry(), {});
    ASSERT_TRUE(fresh);
    // The hash of 1 is not that of the geometry. Parsing has just the bytes to go by and cannot
    // notice; comparing the hash with the geometry is left to the caller.
    const NavBake good = BakeOf(*fresh.mesh, 1);
    const std::vector<unsigned char> goodBytes = BakeBytes(good);
    const auto header = [](NavBake& bake) { return reinterpret_cast<dtMeshHeader*>(bake.tile.data()); };
    // Offsets of the tile's tables, as Detour lays them out.
    const auto polys = [&](NavBake& bake) {
        const dtMeshHeader* h = header(bake);
        // The polygons follow the header and the vertices, which take 12 bytes each for three
        // floats. The offset uses the header's vertex count as it is now, so a case must not
        // change that count before calling this.
        const std::size_t offset = Align4(sizeof(dtMeshHeader)) + Align4(12 * std::size_t(h->vertCount));
        return reinterpret_cast<dtPoly*>(bake.tile.data() + offset);
    };
    const auto bvTree = [&](NavBake& bake) {
        const dtMeshHeader* h = header(bake);
        // Counted back from the end, where the off-mesh connections come last and the tree just
        // before them. That spares adding up the tables in between.
        const std::size_t offset = bake.tile.size() -
                                   Align4(sizeof(dtOffMeshConnection) * h->offMeshConCount) -
                                   Align4(sizeof(dtBVNode) * h->bvNodeCount);
        return reinterpret_cast<dtBVNode*>(bake.tile.data() + offset);
    };
    struct Case {
        const char* name;
        std::function<void(NavBake&)> damage;  // then sealed with a checksum that fits
        const char* message;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case does one kind of damage. Vertex 60000 still fits the 16 bits of a corner index.
    // The neighbour 0x7ff0 leaves the top bit clear, which in Detour marks a border to another
    // tile, so it is read as a polygon of this one. Seven corners are one more than a Detour
    // polygon can hold. Some messages stop before a number that depends on the built mesh.
    const Case cases[] = {
        {"polygon count one more", [&](NavBake& b) { header(b)->polyCount += 1; },
         "damaged: its tile is damaged: its off-mesh links do not end its polygons"},
        {"vertex count doubled", [&](NavBake& b) { header(b)->vertCount *= 2; },
         "damaged: its tile is damaged: its tables take"},
        {"negative link count", [&](NavBake& b) { header(b)->maxLinkCount = -4; },
         "damaged: its tile is damaged: link count -4"},
        {"corner past the vertices", [&](NavBake& b) { polys(b)[0].verts[1] = 60000; },
         "damaged: its tile is damaged: polygon 0 uses vertex 60000 of"},
        {"neighbour past the polygons", [&](NavBake& b) { polys(b)[0].neis[0] = 0x7ff0; },
         "damaged: its tile is damaged: polygon 0 borders polygon"},
        {"seven corners", [&](NavBake& b) { polys(b)[0].vertCount = 7; },
         "damaged: its tile is damaged: the corner count of polygon 0"},
        {"tree leaf past the polygons", [&](NavBake& b) { bvTree(b)[0].i = 5000; },
         "damaged: its tile is damaged: bounding volume node 0"},
        {"tile bounds not a number", [&](NavBake& b) { header(b)->bmax[0] = nan; },
         "damaged: its tile is damaged: bounds out of range"},
        {"tile bounds a hair deep", [&](NavBake& b) { header(b)->bmax[2] = header(b)->bmin[2] + 1e-6f; },
         "damaged: its tile is damaged: bounds too small to hold a floor"},
        {"tile bounds that leave vertices out", [&](NavBake& b) { header(b)->bmin[0] += 3; },
         "damaged: its tile is damaged: vertex"},
        {"not a number for the agent radius", [&](NavBake& b) { b.config.agentRadius = nan; },
         "damaged: its settings are out of range: NavMeshConfig.agentRadius: must be a finite number"},
        {"a radius the tile was not built for", [&](NavBake& b) { b.config.agentRadius = 1e30f; },
         "damaged: its tile was built for another agent"},
        {"no polygons but a count", [&](NavBake& b) { b.tile.clear(); }, "damaged: it counts polygons"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy each time, so the damage of one case does not carry over into the next.
        NavBake bake = good;
        c.damage(bake);
        std::string error;
        EXPECT_EQ(MeshFromBake(bake, &error), nullptr);
        // BakeBytes works out the checksum from the damaged contents, so it fits and ParseBake has
        // to find the damage itself. MeshFromBake was given the same bake directly, without any
        // checksum in between.
        const std::vector<unsigned char> bytes = BakeBytes(bake);
        EXPECT_FALSE(ParseBake(bytes, &error));
        // The text checked is the one from ParseBake, the last call to fill it.
        EXPECT_TRUE(error.starts_with(c.message)) << error;
    }

    // Changed without a fitting checksum: one byte of the tile, the settings, a tile of another build.
    NavGeometry floorOnly;  // the fixture without its wall and ledge
    floorOnly.AddBox({0, -0.5f, 0}, {20, 1, 20});
    const NavMeshBuildResult open = NavMeshBuilder::Build(floorOnly, {});
    ASSERT_TRUE(open);
    std::vector<unsigned char> flipped = goodBytes;
    flipped[kHeaderBytes + 24] ^= 1;  // the tile's polygon count
    // The good header, with its old checksum, is put before the tile of a mesh without wall and
    // ledge. That tile is sound in itself, so nothing but the checksum can tell that the two do
    // not belong together.
    std::vector<unsigned char> otherTile(goodBytes.begin(), goodBytes.begin() + kHeaderBytes);
    const std::vector<unsigned char> wallLess = BakeOf(*open.mesh, 1).tile;
    otherTile.insert(otherTile.end(), wallLess.begin(), wallLess.end());
    const std::uint64_t otherLength = wallLess.size();
    // With the old length kept, a tile of another size would be refused as too short or too long,
    // and the checksum would not be put to the test.
    std::memcpy(otherTile.data() + kHeaderBytes - 8, &otherLength, 8);  // the tile's length, made to fit
    NavBake radius = good;
    radius.config.agentRadius = nan;
    std::vector<unsigned char> unsealed = BakeBytes(radius);
    // BakeBytes has sealed the changed radius with a fitting checksum; putting the good one back
    // makes it wrong again.
    std::copy(goodBytes.begin() + 24, goodBytes.begin() + 32, unsealed.begin() + 24);  // the old checksum
    for (const auto& bytes : {flipped, otherTile, unsealed}) {
        std::string error;
        EXPECT_FALSE(ParseBake(bytes, &error));
        EXPECT_EQ(error, "damaged: its checksum does not match its contents");
    }
    std::string error;
    // The undamaged bytes must still parse, which shows that the refusals above come from the
    // damage and not from the bake they started with.
    EXPECT_TRUE(ParseBake(goodBytes, &error)) << error;
}

}  // namespace
}  // namespace platform::test
