// The validator reports every broken file, one line each, and passes good data.

#include <gtest/gtest.h>

#include <sstream>

#include "platform/navigation/components/RegisterNavigationComponents.h"
#include "platform/physics/components/RegisterPhysicsComponents.h"
#include "platform/scenes/SceneParser.h"
#include "tests/scenes/SceneTestComponents.h"
#include "tools/validate/Validate.h"

namespace scenes_test {
namespace {

struct Catalogue {
    static constexpr std::string_view kAssetType = "TestCatalogue";
    std::vector<std::string> scenes;
    void Fields(Archive& ar) { ar("scenes", scenes); }
};
// Mixes a number, a string and a nested struct; the nested one has its own Fields, so its colour
// sits one level down, under "general".
struct Settings {
    static constexpr std::string_view kAssetType = "TestSettings";
    float delay = 1;
    std::string levels;
    struct General {
        Color color;
        void Fields(Archive& ar) { ar("color", color); }
    } general;
    void Fields(Archive& ar) {
        ar("delay", delay);
        ar("levels", levels);
        ar("general", general);
    }
};

// Points the validator at the fixtures, with the label that reported paths start with, and hands
// it the test components and the two asset types above.
tools::ValidateOptions Options() {
    tools::ValidateOptions options;
    options.assetsRoot = SKYHAND_SOURCE_DIR "/tests/fixtures";
    options.assetsLabel = "tests/fixtures";
    options.registerComponents = RegisterTestComponents;
    options.registerAssetTypes = [](AssetTypeRegistry& types) {
        types.Register<Catalogue>();
        types.Register<Settings>();
    };
    return options;
}

// Splits at newlines. The newline ending the text adds no empty last entry, so the size equals the
// number of lines reported.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(Validate, GoodFilesPass) {
    std::ostringstream out, err;
    const std::string fixtures = SKYHAND_SOURCE_DIR "/tests/fixtures/";
    EXPECT_EQ(tools::RunValidate({fixtures + "Scenes", fixtures + "Templates", fixtures + "Resources"}, out,
                                 err, Options()),
              0);
    EXPECT_EQ(err.str(), "");
    // The counts are exact: adding or removing a fixture in these three folders means changing
    // this line.
    EXPECT_EQ(out.str(), "checked 6 scene files, 3 assets and 0 materials: no errors\n");
}

TEST(Validate, EveryBrokenFileGivesOneLine) {
    std::ostringstream out, err;
    // The folders of this suite's own fixtures; other suites keep theirs beside them.
    const std::string fixtures = SKYHAND_SOURCE_DIR "/tests/fixtures/";
    EXPECT_EQ(tools::RunValidate(
                  {fixtures + "broken", fixtures + "Scenes", fixtures + "Templates", fixtures + "Resources"},
                  out, err, Options()),
              1);
    // Lines are counted before their paths are checked, and the count failure prints the whole
    // error text.
    const auto lines = Lines(err.str());
    // Each broken scene once; the broken template's error once too, though the scene placing it
    // finds it as well, in the same words.
    EXPECT_EQ(lines.size(), 23u) << err.str();
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    // It also shows that the three good folders, checked in the same run, added no errors.
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("tests/fixtures/broken/", 0), 0u) << line;
    // The good folders account for 6 scene files and 3 assets, as in the test above, so "broken"
    // brings the other 24 scene files.
    EXPECT_EQ(out.str(), "checked 30 scene files, 3 assets and 0 materials: 23 errors\n");
}

// Scenery that blocks walking must be on "Ground", which the carry ray and an archer's sight stop
// at; on any layer the navmesh reads it is flagged, on other layers it is no obstacle at all.
TEST(Validate, ObstaclesOnALayerThatLetsRaysThroughAreFlagged) {
    // Uses the program's own assets folder instead of the fixtures, because the layer names are
    // loaded from it.
    const AssetRoot root(SKYHAND_SOURCE_DIR "/assets", "assets");
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    RegisterNavigationComponents(registry);
    // Parses the scene from text in memory; the Probe name serves as its path and as the prefix of
    // the problems found.
    const auto check = [&](const std::string& text) {
        SceneParser parser(root, registry);
        const auto scene = parser.ParseText(text, root.Resolve("Assets/Scenes/Probe.skene", false));
        return tools::CheckObstacleLayers(*scene, LayerNames::Load(root), "Probe.skene");
    };
    const std::string box = R"("components": [{"type": "BoxCollider"}])";
    const std::string location = R"({ "objects": [
      {"name": "Ground", "layer": "Ground", )" +
                                 box + R"(},
      {"name": "Terrain", "children": [
        {"name": "Wall", "layer": "Obstacle", )" +
                                 box + R"(},
        {"name": "Rock", "layer": "Ground", )" +
                                 box + R"(} ]},
      {"name": "Spark", "layer": "Effect", )" +
                                 box + R"(},
      {"name": "Marker", "layer": "Obstacle"},
      {"name": "NavigationSurface", "components": [{"type": "NavigationSurface"}]} ] })";
    // Wall is the one offender. Ground and Rock are on the right layer, Spark's "Effect" is not
    // read by a surface that names no layers, and Marker has no collider.
    const auto problems = check(location);
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    // The object is named by its path from the root, Terrain/Wall, so a nested object can be found
    // in the scene.
    EXPECT_EQ(problems[0],
              "Probe.skene: Terrain/Wall: an obstacle collider on layer \"Obstacle\" lets the hand's "
              "carry ray and the archers' sight pass through it; put it on \"Ground\"");
    // A surface reading other layers makes those the obstacles' layers.
    const std::string effects = R"({ "objects": [
      {"name": "Spark", "layer": "Effect", )" +
                                box + R"(},
      {"name": "NavigationSurface", "components": [{"type": "NavigationSurface", "layers": ["Ground", "Effect"]}]} ] })";
    // Spark was passed over in the first scene; listing "Effect" on the surface turns the same
    // object into a problem.
    EXPECT_EQ(check(effects).size(), 1u);
}

// Covers a file that exists but lies outside the root, then a path that does not exist. Both are
// reported in argument order, so the first bad path does not end the run.
TEST(Validate, PathsOutsideTheAssetsFolderAreReported) {
    std::ostringstream out, err;
    EXPECT_EQ(
        tools::RunValidate({SKYHAND_SOURCE_DIR "/CMakeLists.txt", "no/such/place"}, out, err, Options()), 1);
    EXPECT_EQ(Lines(err.str()),
              (std::vector<std::string>{SKYHAND_SOURCE_DIR
                                        "/CMakeLists.txt: not inside the assets folder tests/fixtures",
                                        "no/such/place: no such file or folder"}));
}

}  // namespace
}  // namespace scenes_test
