// The player's folders: the log where the XDG rules keep state, an older version's log moved there
// once, and the player's data never sharing a folder with the game's assets.

#include "app/DataFolders.h"
#include "tests/support/TempPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test a temporary tree holding an assets folder, and points HOME and the XDG variables
// into it, so that folders resolved from them land in the tree and not in the profile of whoever
// runs the tests. TearDown puts the environment back and removes the tree.
class PlayerFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = tests::UniqueTempPath("skyhand-folders");
        // Clears what an interrupted run may have left under the same name, as the tests check
        // that some files do not exist.
        fs::remove_all(root_);
        fs::create_directories(root_ / "assets");
        std::ofstream(root_ / "assets" / "layers.json") << "{}";
        Set("HOME", root_ / "home");
        Set("XDG_DATA_HOME", root_ / "data");
        Set("XDG_STATE_HOME", root_ / "state");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            // A variable that was unset is removed again and not set to an empty string, which are
            // different states to code that reads it.
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        fs::remove_all(root_);
    }
    // Call it once per variable in a test: the saved values are put back in the order they were
    // stored, so a second entry for a name would restore the temporary value last.
    void Set(const std::string& name, const fs::path& value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before setenv runs, since the pointer from getenv may not stay
        // valid after the variable changes.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    fs::path root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(PlayerFoldersTest, TheDefaultLogMovesOnceFromTheDataFolderToTheStateFolder) {
    // An older version kept the log with the progress.
    fs::create_directories(root_ / "data" / "skyhand");
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // folders are resolved.
    std::ofstream(root_ / "data" / "skyhand" / "skyhand.log") << "M old run\n";
    std::ofstream(root_ / "data" / "skyhand" / "skyhand.log.1") << "M older run\n";
    std::ofstream(root_ / "data" / "skyhand" / "prefs.sqlite3") << "progress";

    const app::PlayerFolders folders = app::ResolvePlayerFolders(std::nullopt, root_ / "assets");
    EXPECT_EQ(folders.data, root_ / "data" / "skyhand");
    EXPECT_EQ(folders.log, root_ / "state" / "skyhand");
    EXPECT_TRUE(fs::exists(folders.log / "skyhand.log"));
    EXPECT_TRUE(fs::exists(folders.log / "skyhand.log.1"));
    EXPECT_FALSE(fs::exists(folders.data / "skyhand.log"));
    EXPECT_TRUE(fs::exists(folders.data / "prefs.sqlite3")) << "the player's own files stay";
    // Stops the test on a wrong count, because the next line reads notes[0].
    ASSERT_EQ(folders.notes.size(), 1u);
    // The two files are skyhand.log and skyhand.log.1; prefs.sqlite3 is not counted.
    EXPECT_NE(folders.notes[0].find("moved the log (2 files)"), std::string::npos) << folders.notes[0];

    // Once moved, a later start finds nothing to move.
    EXPECT_TRUE(app::ResolvePlayerFolders(std::nullopt, root_ / "assets").notes.empty());
}

TEST_F(PlayerFoldersTest, AGivenDataFolderKeepsTheLogAndNothingIsMoved) {
    fs::create_directories(root_ / "mine");
    std::ofstream(root_ / "mine" / "skyhand.log") << "M a run\n";
    const app::PlayerFolders folders = app::ResolvePlayerFolders(root_ / "mine", root_ / "assets");
    EXPECT_EQ(folders.log, root_ / "mine");
    EXPECT_TRUE(fs::exists(root_ / "mine" / "skyhand.log"));
    // The state folder is not even created when the log stays with the given data folder.
    EXPECT_FALSE(fs::exists(root_ / "state" / "skyhand"));
}

TEST_F(PlayerFoldersTest, DataAndAssetsNeverShareAFolder) {
    fs::create_directories(root_ / "assets" / "inside");
    fs::create_directories(root_ / "outer" / "assets");
    std::ofstream(root_ / "outer" / "assets" / "layers.json") << "{}";
    // The three pairs below are the same folder for both, data inside assets, and assets inside
    // data.
    struct Case {
        fs::path data, assets;
    };
    for (const Case& c :
         {Case{root_ / "assets", root_ / "assets"}, Case{root_ / "assets" / "inside", root_ / "assets"},
          Case{root_ / "outer", root_ / "outer" / "assets"}}) {
        try {
            app::ResolvePlayerFolders(c.data, c.assets);
            ADD_FAILURE() << "accepted data " << c.data << " with assets " << c.assets;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("must not share a folder"), std::string::npos) << e.what();
        }
    }
    // Two sibling folders are accepted, and the data folder need not exist beforehand: nothing
    // here has created "apart".
    EXPECT_NO_THROW(app::ResolvePlayerFolders(root_ / "apart", root_ / "assets"));
}

TEST_F(PlayerFoldersTest, GameFilesAnOlderInstallLeftInTheDataFolderAreNamedNotTouched) {
    fs::create_directories(root_ / "data" / "skyhand");
    std::ofstream(root_ / "data" / "skyhand" / "layers.json") << "{}";
    const app::PlayerFolders folders = app::ResolvePlayerFolders(std::nullopt, root_ / "assets");
    // No log was written in this test, so the single note can only be about the leftover
    // layers.json.
    ASSERT_EQ(folders.notes.size(), 1u);
    EXPECT_NE(folders.notes[0].find("older install"), std::string::npos) << folders.notes[0];
    EXPECT_TRUE(fs::exists(root_ / "data" / "skyhand" / "layers.json"));
}

}  // namespace

// --- scratch data folders of headless sessions ----------------------------------------------------

#include "app/ScratchDataDir.h"

namespace {

TEST(ScratchDataDir, EachIsItsOwnAndGoesWithEverythingInIt) {
    std::filesystem::path first, second;
    {
        // Both objects get the same label and live at the same time, so the label alone cannot
        // keep their paths apart.
        const app::ScratchDataDir a("trace");
        const app::ScratchDataDir b("trace");
        // The paths are copied out because they are checked after both objects are gone.
        first = a.path();
        second = b.path();
        EXPECT_NE(first, second) << "two sessions at once share a folder";
        EXPECT_TRUE(std::filesystem::is_directory(first));
        EXPECT_NE(first.filename().string().find("skyhand-trace-"), std::string::npos) << first;
        // A file in a subfolder makes the removal prove itself on a tree that is not empty, which
        // a plain directory removal would refuse.
        std::filesystem::create_directories(first / "logs");
        std::ofstream(first / "logs" / "skyhand.log") << "a line";
        std::ofstream(first / "prefs.sqlite3") << "x";
    }
    // The inner block has ended, so both destructors have run and each must have removed its own
    // folder.
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(second));
}

}  // namespace
