// Baked meshes: what is written is read back as the same mesh, a change of geometry or setting
// changes the hash, and a damaged file is refused with its name and what is wrong.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/navigation/NavMeshBake.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "tests/navigation/NavFixture.h"

namespace platform::test {
namespace {

// Gives each test a scratch folder of its own under the system's temporary directory and removes
// it afterwards with whatever the test wrote. The name joins the run's random seed and the test's
// name, so two tests of the same run do not meet in one folder.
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
    WriteBake(file, BakeOf(*fresh.mesh, NavBakeHash(geometry, {})));

    std::string error;
    const std::optional<NavBake> read = ReadBake(file, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->hash, NavBakeHash(geometry, {}));
    const std::unique_ptr<NavMesh> loaded = MeshFromBake(*read, &error);
    ASSERT_NE(loaded, nullptr) << error;
    // Baking the loaded mesh again gives a tile to compare. The 0 is a filler: the hash is held
    // apart from the tile, and the tiles alone are compared.
    EXPECT_EQ(BakeOf(*loaded, read->hash).tile, BakeOf(*fresh.mesh, 0).tile);
    EXPECT_EQ(loaded->PolygonCount(), fresh.mesh->PolygonCount());

    // The same way round the wall on both.
    NavWorld freshWorld;
    ASSERT_TRUE(freshWorld.Build(geometry));
    NavWorld loadedWorld;
    // The const pointer above cannot be moved from, so a second mesh is made from the same bake.
    loadedWorld.SetMesh(MeshFromBake(*read));
    const NavPath a = freshWorld.CalculatePath(kSouth, kNorth);
    const NavPath b = loadedWorld.CalculatePath(kSouth, kNorth);
    EXPECT_EQ(a.status, NavPathStatus::Complete);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.corners, b.corners);
}

TEST_F(NavMeshBakeTest, TheHashFollowsEveryChangeOfGeometryAndSettings) {
    const NavGeometry geometry = FixtureGeometry();
    const std::uint64_t base = NavBakeHash(geometry, {});
    // Equal content built a second time must hash the same, or an unchanged place would look
    // changed.
    EXPECT_EQ(NavBakeHash(FixtureGeometry(), {}), base);

    NavGeometry moved = FixtureGeometry();
    moved.AddBox({-6, 0.5f, -6}, {1, 1, 1});
    EXPECT_NE(NavBakeHash(moved, {}), base);
    NavGeometry nudged = FixtureGeometry();
    // One coordinate of one vertex moved by 0.001 is enough; the hash must not round such a change
    // away.
    nudged.vertices[0].x += 0.001f;
    EXPECT_NE(NavBakeHash(nudged, {}), base);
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
    const auto bytes = [&] {
        std::ifstream in(good, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // Writes a file and returns its path, so a row of the table can create its own input. The
    // unnamed stream is destroyed at the end of the statement, which flushes and closes the file
    // before it is read.
    const auto write = [&](const std::string& name, const std::string& content) {
        std::ofstream(folder / name, std::ios::binary) << content;
        return folder / name;
    };
    struct Case {
        std::filesystem::path file;
        std::string message;
    };
    // The rows damage one thing at a time: 10 bytes are too few for a bake, "PNG!" replaces four
    // bytes and so keeps the length right, and the last two are 5 bytes short and 1 byte long.
    const Case cases[] = {
        {folder / "Missing.navmesh", "no such file"},
        {write("Short.navmesh", bytes.substr(0, 10)), "too short for a baked navigation mesh"},
        {write("Foreign.navmesh", "PNG!" + bytes.substr(4)), "not a baked navigation mesh"},
        {write("Cut.navmesh", bytes.substr(0, bytes.size() - 5)), "damaged: shorter than its tile"},
        {write("Long.navmesh", bytes + "x"), "damaged: longer than its tile"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadBake(c.file, &error));
        EXPECT_EQ(error, c.file.string() + ": " + c.message);
    }
}

}  // namespace
}  // namespace platform::test
