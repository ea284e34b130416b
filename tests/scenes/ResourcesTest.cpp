// Settings assets are found by type, in path order, read once and shared.

#include <gtest/gtest.h>

#include "platform/json/AssetError.h"
#include "platform/resources/Resources.h"
#include "tests/scenes/SceneTestComponents.h"

namespace scenes_test {
namespace {

// Has no kAssetType: it is read as a nested part of TestSettings, not as an asset of its own.
struct GeneralRecord {
    Color color{0, 0, 0, 0};
    void Fields(Archive& ar) { ar("color", color); }
};

// kAssetType is the name an asset file must carry to be loaded as this type; a file of another
// type is refused.
struct TestCatalogue {
    static constexpr std::string_view kAssetType = "TestCatalogue";
    std::vector<std::string> scenes;
    void Fields(Archive& ar) { ar("scenes", scenes); }
};

struct TestSettings {
    static constexpr std::string_view kAssetType = "TestSettings";
    float delay = 1;
    std::string levels;  // project path of a TestCatalogue
    GeneralRecord general;
    void Fields(Archive& ar) {
        ar("delay", delay);
        ar("levels", levels);
        ar("general", general);
    }
    // Resolves the path on each call instead of keeping a pointer. While the assets stay loaded,
    // repeated calls give the same shared object.
    std::shared_ptr<TestCatalogue> Levels() const { return Resources::LoadPath<TestCatalogue>(levels); }
};

// A type that no fixture asset has, to show that LoadAll then gives an empty list and not an
// error.
struct Unused {
    static constexpr std::string_view kAssetType = "Unused";
    void Fields(Archive&) {}
};

// The root belongs to Resources as a whole and not to a test object, so it outlives a test. The
// constructor points it at the fixtures and the destructor puts the default root back for tests
// that run later.
class ResourcesFixture : public ::testing::Test {
protected:
    ResourcesFixture() { Resources::SetRoot(FixtureRoot()); }
    ~ResourcesFixture() override { Resources::SetRoot(AssetRoot()); }
};

TEST_F(ResourcesFixture, LoadAllFindsEveryAssetOfTheTypeSortedByPath) {
    const auto settings = Resources::LoadAll<TestSettings>();
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[0]->delay, 3);  // Resources/Another.asset comes before Resources/Game.asset
    EXPECT_EQ(settings[0]->general.color, (Color{0, 0, 0, 0}));
    EXPECT_EQ(settings[1]->delay, 1.5f);
    EXPECT_EQ(settings[1]->general.color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(Resources::LoadAll<Unused>().empty());

    // Read once: every caller shares the same object until the assets are unloaded.
    EXPECT_EQ(Resources::LoadAll<TestSettings>()[1], settings[1]);
    const auto catalogue = settings[1]->Levels();
    EXPECT_EQ(catalogue->scenes,
              (std::vector<std::string>{"Assets/Scenes/Main.skene", "Assets/Scenes/Location.skene"}));
    // Finding by type and loading by path must reach the same object.
    EXPECT_EQ(Resources::LoadAll<TestCatalogue>().front(), catalogue);
    Resources::UnloadAll();
    // settings still holds the old objects, so the newly read one cannot land on the same address
    // and the comparison is a real one.
    EXPECT_NE(Resources::LoadAll<TestSettings>()[1], settings[1]);
}

// Asks for a TestCatalogue in every row. The first row names an existing file of another type; the
// others fail on the path: no file, a step out of the folder, and the wrong ending.
TEST_F(ResourcesFixture, PathsNamingTheWrongAssetAreErrors) {
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {"Assets/Resources/Game.asset",
         "Assets/Resources/Game.asset: is a TestSettings asset, expected a TestCatalogue asset"},
        {"Assets/Resources/Nope.asset",
         "Assets/Resources/Nope.asset: no such file (looked for tests/fixtures/Resources/Nope.asset)"},
        {"Assets/../Resources/Game.asset",
         "Assets/../Resources/Game.asset: '..' would leave the assets folder"},
        {"Assets/Scenes/Main.skene", "Assets/Scenes/Main.skene: an asset path ends with '.asset'"},
    };
    for (const auto& c : cases) {
        try {
            Resources::LoadPath<TestCatalogue>(c.path);
            ADD_FAILURE() << "accepted " << c.path;
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Uses a registry of its own with just TestSettings in it, so the one TestCatalogue file must be
// refused while the other assets pass. The root is passed in directly, so the Resources fixture is
// not needed.
TEST(AssetTypes, CheckReadsEachAssetAsItsRegisteredType) {
    AssetTypeRegistry types;
    types.Register<TestSettings>();
    const AssetRoot root = FixtureRoot();
    for (const AssetFile& f : root.FindFiles(".asset", "Resources")) {
        if (f.relative == "Resources/Levels/Catalogue.asset") {
            try {
                types.Check(f);
                ADD_FAILURE() << "unregistered type accepted";
            } catch (const AssetError& e) {
                EXPECT_STREQ(e.what(),
                             "tests/fixtures/Resources/Levels/Catalogue.asset:1:11: TestCatalogue: unknown "
                             "asset type");
            }
        } else {
            EXPECT_NO_THROW(types.Check(f)) << f.relative;
        }
    }
}

}  // namespace
}  // namespace scenes_test
