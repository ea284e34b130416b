// The shipped locations' baked navigation meshes: fresh, and the very mesh a build makes; a stale
// bake is reported by validation and rebuilt with a warning at level start; a reload takes the
// mesh already in memory.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "app/NavBakes.h"
#include "platform/log/CaptureLogSink.h"
#include "platform/navigation/NavMeshBake.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavWorld.h"
#include "platform/navigation/components/NavigationSurface.h"
#include "platform/navigation/components/NavigationSystem.h"
#include "tests/support/TempPath.h"

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

// Calls the builder directly instead of surface.BuildNavMesh(), which may take its mesh from a
// bake or from memory, so the result is an independent reference. BakeOf puts it in the byte form
// a bake stores, ready to compare with a tile. A failed build is recorded as a test failure and
// gives an empty tile, because there is then no mesh to dereference.
std::vector<unsigned char> FreshTile(platform::NavigationSurface& surface) {
    const platform::NavMeshBuildResult fresh =
        platform::NavMeshBuilder::Build(surface.CollectGeometry(), surface.Config());
    EXPECT_TRUE(fresh) << fresh.error;
    return fresh ? platform::BakeOf(*fresh.mesh, 0).tile : std::vector<unsigned char>{};
}

TEST(NavBakesTest, ShippedBakesAreFreshAndHoldTheMeshABuildMakes) {
    EXPECT_THAT(app::CheckBakes("assets"), IsEmpty()) << "run `skyhand bake`";
    int surfaces = 0;
    app::ForEachLocationSurface(
        "assets",
        [&](const std::string& scene, platform::NavigationSurface& surface) {
            ++surfaces;
            std::string error;
            const std::optional<platform::NavBake> bake = platform::ReadBake(*surface.BakeFile(), &error);
            // A fatal assertion inside a lambda leaves only that call, not the test, so the code
            // after the walk still runs.
            ASSERT_TRUE(bake) << error;
            // Not EXPECT_EQ: a difference would print thousands of bytes.
            EXPECT_TRUE(bake->tile == FreshTile(surface))
                << scene
                << ": its bake is not the mesh a fresh build makes. If NavMeshBuilder changed, raise "
                << "kBuildVersion in platform/navigation/NavMeshBake.cpp; then run `skyhand bake`";
            EXPECT_GT(bake->polygonCount, 0) << scene;
        },
        [](const std::string& error) { ADD_FAILURE() << error; });
    // Without a minimum, a walk that found no surfaces would run none of the checks above and
    // still pass.
    EXPECT_GE(surfaces, 2);
}

// Gives each test its own copy of the assets, so bakes can be damaged or deleted without touching
// the shipped ones.
class StaleBakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets = tests::UniqueTempPath("skyhand-stale-bake");
        // The recursive copy has no overwrite option and would fail on files left at this path by
        // an earlier run.
        std::filesystem::remove_all(assets);
        std::filesystem::copy("assets", assets, std::filesystem::copy_options::recursive);
        // The cache is shared by the whole process: a mesh kept from an earlier test would be used
        // in place of the file this test has altered.
        platform::NavBakeCache::Clear();
    }
    void TearDown() override {
        std::filesystem::remove_all(assets);
        platform::NavBakeCache::Clear();
    }

    std::filesystem::path assets;
};

TEST_F(StaleBakeTest, IsReportedRebuiltWithAWarningAndBakedAgain) {
    const std::filesystem::path file = assets / "Scenes" / "Location_1.navmesh";
    std::string error;
    std::optional<platform::NavBake> bake = platform::ReadBake(file, &error);
    ASSERT_TRUE(bake) << error;
    // Flipping the lowest bit gives a different hash whatever the old value was. The tile stays
    // intact, so the file must be reported as stale, not as damaged.
    bake->hash ^= 1;  // as if the location had changed since it was baked
    platform::WriteBake(file, *bake);

    const std::vector<std::string> problems = app::CheckBakes(assets);
    // Exactly one problem: the untouched bakes in the copy must not be reported. Being fatal, the
    // check also guards the index below.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], HasSubstr("Location_1.navmesh: stale"));

    platform::CaptureLogSink log;
    // Declared after log, so it is destroyed first and does not outlive the sink it was given.
    platform::ScopedLogSink scope(log);
    int built = 0;
    app::ForEachLocationSurface(
        assets,
        [&](const std::string& scene, platform::NavigationSurface& surface) {
            if (scene.find("Location_1") == std::string::npos)
                return;
            // Drops whatever was logged while the location loaded, so the warning found below
            // comes from this build.
            log.Clear();
            ASSERT_TRUE(surface.BuildNavMesh());
            EXPECT_THAT(log.Lines(platform::LogLevel::Warning),
                        Contains(HasSubstr("Location_1.navmesh: the baked mesh is stale")));
            const platform::NavMesh* mesh = platform::NavigationSystem::Of(surface.world()).navWorld().Mesh();
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(platform::BakeOf(*mesh, 0).tile, FreshTile(surface));

            // Loaded again (a restart): the mesh in memory, with no word about the file.
            std::filesystem::remove(file);
            // The first build's warning has to go, or the check for no warnings would fail on it.
            // With the file deleted as well, the second build can't be reading it from disk.
            log.Clear();
            ASSERT_TRUE(surface.BuildNavMesh());
            EXPECT_THAT(log.Lines(platform::LogLevel::Warning), IsEmpty());
            ++built;
        },
        [](const std::string& e) { ADD_FAILURE() << e; });
    // Shows that the callback ran to its end: a missing location or a failed assertion inside it
    // leaves 0. The scene is matched by substring, so a name such as Location_10 would match too
    // and make this 2.
    EXPECT_EQ(built, 1);

    std::ostringstream out, err;
    // The bake was deleted in the callback above, so this run has to create it again, not just
    // refresh it.
    EXPECT_EQ(app::RunBake(assets, out, err), 0) << err.str();
    EXPECT_THAT(app::CheckBakes(assets), IsEmpty());
}

// A damaged bake is treated like a stale one: validation names it, and at level start one warning
// names the file and the mesh is built anew, the same mesh a fresh build makes.
TEST_F(StaleBakeTest, ADamagedBakeIsReportedAndRebuiltLikeAStaleOne) {
    const std::filesystem::path file = assets / "Scenes" / "Location_1.navmesh";
    std::string error;
    const std::optional<platform::NavBake> good = platform::ReadBake(file, &error);
    ASSERT_TRUE(good) << error;
    // Writes raw bytes so that a case can store contents WriteBake would not produce. The
    // temporary stream closes at the end of the statement, so the file is complete before anything
    // reads it.
    const auto writeBytes = [&](const std::vector<unsigned char>& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* problem;
    };
    const Case cases[] = {
        {"a count inside the tile",
         [&] {
             std::vector<unsigned char> bytes = platform::BakeBytes(*good);
             // Changed after the bake was turned into bytes, so the stored checksum still belongs
             // to the old contents.
             bytes[120 + 24] += 1;  // the tile's polygon count
             writeBytes(bytes);
         },
         "damaged: its checksum does not match its contents"},
        {"not a number for the agent radius, sealed",
         [&] {
             platform::NavBake bake = *good;
             // Changed before the bytes are made, so the checksum matches and only the check of
             // the settings can refuse the file. NaN compares false with every bound, so a test
             // for "too small or too large" alone would let it through.
             bake.config.agentRadius = std::numeric_limits<float>::quiet_NaN();
             writeBytes(platform::BakeBytes(bake));
         },
         "damaged: its settings are out of range"},
#ifndef __EMSCRIPTEN__  // the browser build's file systems have no FIFOs
        {"a FIFO",
         [&] {
             // mkfifo fails if the path exists. Opening a FIFO to read normally blocks until a
             // writer comes, so a reader that did not check the file type first would hang here.
             std::filesystem::remove(file);
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         },
         "not a regular file"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left a rebuilt mesh in memory, which would hide this case's damage.
        platform::NavBakeCache::Clear();
        c.damage();
        const std::vector<std::string> problems = app::CheckBakes(assets);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_THAT(problems[0], HasSubstr("Location_1.navmesh: " + std::string(c.problem)));

        platform::CaptureLogSink log;
        platform::ScopedLogSink scope(log);
        int built = 0;
        app::ForEachLocationSurface(
            assets,
            [&](const std::string& scene, platform::NavigationSurface& surface) {
                if (scene.find("Location_1") == std::string::npos)
                    return;
                log.Clear();
                ASSERT_TRUE(surface.BuildNavMesh());
                const auto warnings = log.Lines(platform::LogLevel::Warning);
                ASSERT_EQ(warnings.size(), 1u);
                EXPECT_THAT(warnings[0], HasSubstr("Location_1.navmesh: "));
                EXPECT_THAT(warnings[0], HasSubstr("building the mesh anew"));
                const platform::NavMesh* mesh =
                    platform::NavigationSystem::Of(surface.world()).navWorld().Mesh();
                ASSERT_NE(mesh, nullptr);
                EXPECT_EQ(platform::BakeOf(*mesh, 0).tile, FreshTile(surface));
                ++built;
            },
            [](const std::string& e) { ADD_FAILURE() << e; });
        EXPECT_EQ(built, 1);
        // After the FIFO case, opening the path to write would block for want of a reader.
        // Removing it first lets WriteBake create a regular file, and the next case starts from a
        // good bake.
        std::filesystem::remove(file);
        platform::WriteBake(file, *good);
    }
}

}  // namespace
