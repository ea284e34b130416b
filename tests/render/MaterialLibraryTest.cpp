/*
 * Checks how MaterialLibrary turns project paths into shared materials, and what it says when it
 * refuses one. The fixture gives a test its own scratch folder, whose assets subfolder is the
 * library's root; tests put files there with Write, then load them or collect the failure text
 * through LoadError. The last test uses no fixture and loads the real files under
 * assets/Materials, found relative to the working directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/json/AssetError.h"
#include "platform/render/MaterialLibrary.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

struct LibraryFixture : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("skyhand-materials-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path assets = dir / "assets";
    // Members are initialised in the order they are declared, so dir and assets must stay above
    // the library. It is built before SetUp makes the folder, so its constructor is given a path
    // that need not exist yet.
    MaterialLibrary library{assets};

    void SetUp() override {
        // Clears leftovers of a run that ended before TearDown; removing a folder that is not
        // there is no error.
        fs::remove_all(dir);
        fs::create_directories(assets / "Materials");
    }
    void TearDown() override { fs::remove_all(dir); }

    void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Gives the AssetError text, or "(loaded)" when nothing is thrown, so an unexpected success
    // shows up as a text mismatch. Other exception types pass through and fail the test.
    std::string LoadError(const std::string& path) {
        try {
            library.Load(path);
        } catch (const AssetError& e) {
            return e.what();
        }
        return "(loaded)";
    }
};

TEST_F(LibraryFixture, LoadsEachPathOnceAndSharesItUnderBothSpellings) {
    Write(assets / "Materials/Grass.mat", R"({"shader": "Lit", "colors": {"_BaseColor": [0, 1, 0, 1]}})");
    const auto first = library.Load("Assets/Materials/Grass.mat");
    EXPECT_EQ(first->GetColor("_BaseColor"), (Color{0, 1, 0, 1}));
    // Rewriting the file does not reload it: the asset is read once per run.
    Write(assets / "Materials/Grass.mat", R"({"shader": "Lit"})");
    EXPECT_EQ(library.Load("Assets/Materials/Grass.mat"), first);
    EXPECT_EQ(library.Load("assets/Materials/Grass.mat"), first);
    EXPECT_EQ(library.Find("ASSETS/Materials/Grass.mat"), first);
    EXPECT_EQ(library.Count(), 1u);
}

TEST_F(LibraryFixture, BadFileErrorNamesTheFileOnDisk) {
    Write(assets / "Materials/Bad.mat", "{\"shader\": \"Lit\",\n \"colors\": 5}");
    EXPECT_EQ(LoadError("Assets/Materials/Bad.mat"),
              (assets / "Materials/Bad.mat").generic_string() +
                  ":2:12: colors: expected an object of named colours, got a number");
    // A failed load is not remembered as loaded.
    EXPECT_EQ(library.Count(), 0u);
}

TEST_F(LibraryFixture, RefusesMissingFilesAndPathsLeavingTheAssetsFolder) {
    // A real file just above the assets folder, so the paths aimed at it are refused for where
    // they lead and not for a missing file. The link below reaches it without any ".." in the
    // path.
    Write(dir / "Outside.mat", R"({"shader": "Lit"})");
    fs::create_directory_symlink(dir, assets / "Materials/Link");
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"Assets/Materials/Nope.mat", "Assets/Materials/Nope.mat: no such material"},
        {"Assets/../Outside.mat", "may not contain empty, \".\" or \"..\" steps"},
        {"Assets/Materials//Grass.mat", "may not contain empty"},
        {"Materials/Grass.mat", "inside the assets folder"},
        {"/etc/Outside.mat", "inside the assets folder"},
        {"Assets/./Outside.mat", "may not contain"},
        {"C:\\Materials\\Grass.mat", "inside the assets folder"},
        {"Assets/Materials/Grass.png", "ends in \".mat\""},
        {"", "an empty material path"},
        {"Assets/Materials/Link/Outside.mat", "lies outside the assets folder"},
    };
    for (const Case& c : cases)
        EXPECT_NE(LoadError(c.path).find(c.message), std::string::npos)
            << c.path << " -> " << LoadError(c.path);
}

// Every material the game ships must load.
TEST(ShippedMaterialsTest, EveryMaterialInTheAssetsFolderLoads) {
    MaterialLibrary library("assets");
    int count = 0;
    for (const auto& entry : fs::directory_iterator("assets/Materials")) {
        if (entry.path().extension() != ".mat")
            continue;
        EXPECT_NO_THROW(library.Load("Assets/Materials/" + entry.path().filename().string())) << entry.path();
        ++count;
    }
    // With no .mat file in the folder the loop checks nothing, so an empty folder has to fail
    // here.
    EXPECT_GT(count, 0);
}

}  // namespace
