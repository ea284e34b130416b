/*
 * Checks which folder the resolvers choose from the environment or an explicit path, when they
 * create it, and what the error says when a path can't be used. The tests build a TempDir and
 * point the environment variables into it through ScopedEnv, so the user's own settings don't
 * decide the outcome. Most failures go through ErrorOf, which turns the exception into text that
 * can be searched for the path or the reason. The environment belongs to the whole process, so the
 * guards must stay in scope until the resolver has been called.
 */
#include "platform/prefs/DataDirectory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "platform/prefs/PrefsStore.h"
#include "tests/prefs/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::DataDirectoryError;
using platform::ResolveDataDirectory;
using skyhand_test::TempDir;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value unsets the variable for the test. The name is kept as a pointer, not copied, so
    // it must outlive the guard; string literals do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string before the change, as setenv and unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = getenv(name))
            old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty old_ means the variable was unset before, which is restored as unset and not as
        // an empty value.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The message of the DataDirectoryError that f throws.
template <class F>
std::string ErrorOf(F&& f) {
    // Another exception type passes through and fails the test. If nothing is thrown, the failure
    // is recorded and the empty result makes the caller's search fail too.
    try {
        f();
    } catch (const DataDirectoryError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no DataDirectoryError";
    return "";
}

TEST(DataDirectory, XdgDataHomeComesFirstAndIsCreated) {
    TempDir root;
    // The temporary path dies at the end of this statement, which is fine because setenv copies
    // the text.
    ScopedEnv xdg("XDG_DATA_HOME", (root / "xdg").c_str());
    ScopedEnv home("HOME", (root / "home").c_str());
    EXPECT_EQ(ResolveDataDirectory(), root / "xdg" / "skyhand");
    EXPECT_TRUE(fs::is_directory(root / "xdg" / "skyhand"));
}

TEST(DataDirectory, WithoutUsableXdgDataHomeTheHomeDirectoryIsUsed) {
    TempDir root;
    ScopedEnv home("HOME", root.path().c_str());
    // Unset, empty and relative values must all lead to the same fallback under HOME. The cast
    // gives the list one element type, since a bare nullptr would not deduce as const char*.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv scoped("XDG_DATA_HOME", xdg);
        EXPECT_EQ(ResolveDataDirectory(), root / ".local" / "share" / "skyhand");
    }
    // A resolver that took the relative value would have created this under the working directory.
    EXPECT_FALSE(fs::exists("relative"));
}

TEST(DataDirectory, AnExplicitDirectoryIsMadeInAFolderThatExistsButNotWithItsParents) {
    TempDir root;
    EXPECT_EQ(ResolveDataDirectory(root.path()), root.path());

    const fs::path fresh = root / "fresh";
    EXPECT_EQ(ResolveDataDirectory(fresh), fresh);
    EXPECT_TRUE(fs::is_directory(fresh));

    // Two levels are missing here, against one for "fresh": the call must name the full path and
    // leave even the first level uncreated.
    const fs::path deep = root / "no-such-dir" / "skyhand";
    const std::string error = ErrorOf([&] { ResolveDataDirectory(deep); });
    EXPECT_NE(error.find(deep.string()), std::string::npos) << error;
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(root / "no-such-dir"));
}

TEST(DataDirectory, TheLogGoesWhereTheXdgRulesKeepState) {
    TempDir root;
    ScopedEnv home("HOME", root.path().c_str());
    {
        ScopedEnv state("XDG_STATE_HOME", nullptr);
        EXPECT_EQ(platform::ResolveStateDirectory(), root / ".local" / "state" / "skyhand");
    }
    ScopedEnv state("XDG_STATE_HOME", (root / "state").c_str());
    EXPECT_EQ(platform::ResolveStateDirectory(), root / "state" / "skyhand");
    EXPECT_TRUE(fs::is_directory(root / "state" / "skyhand"));
}

TEST(DataDirectory, APathThroughAFileIsAClearError) {
    TempDir root;
    std::ofstream(root / "file") << "x";
    const fs::path under = root / "file" / "skyhand";

    EXPECT_NE(ErrorOf([&] { ResolveDataDirectory(under); }).find(under.string()), std::string::npos);
    EXPECT_NE(ErrorOf([&] { platform::PrefsStore::OpenFile(under); }).find(under.string()),
              std::string::npos);
    EXPECT_NE(ErrorOf([&] { ResolveDataDirectory(root / "file"); }).find("not a directory"),
              std::string::npos);

    // The resolver appends "skyhand" to the variable, so it arrives at the same path as `under`,
    // through a file.
    ScopedEnv xdg("XDG_DATA_HOME", (root / "file").c_str());
    EXPECT_NE(ErrorOf([&] { ResolveDataDirectory(); }).find(under.string()), std::string::npos);
}

TEST(DataDirectory, AReadOnlyDirectoryIsAClearError) {
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root, where permission bits do not stop writes";
    TempDir root;
    const fs::path dir = root / "readonly";
    fs::create_directory(dir);
    // This replaces the whole mode: the folder can be listed and entered, but nothing can be
    // created in it. Keeping the execute bit also lets the exists check below look inside.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_NE(ErrorOf([&] { ResolveDataDirectory(dir); }).find("not writable"), std::string::npos);
    EXPECT_NE(ErrorOf([&] { platform::PrefsStore::OpenFile(dir); }).find(dir.string()), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite3"));
}

// Where a file is expected, only a file will do: a FIFO would block the game when opened.
TEST(DataDirectory, OnlyARegularFileOrNothingIsAcceptedWhereAFileIsExpected) {
    TempDir dir;
    std::filesystem::create_directory(dir / "analytics.jsonl");
    std::ofstream(dir / "prefs.sqlite3") << "";
    EXPECT_NO_THROW(platform::RequireRegularFileOrAbsent(dir / "prefs.sqlite3"));
    EXPECT_NO_THROW(platform::RequireRegularFileOrAbsent(dir / "missing"));
    EXPECT_THROW(platform::RequireRegularFileOrAbsent(dir / "analytics.jsonl"), platform::DataDirectoryError);
#ifndef __EMSCRIPTEN__  // the browser build's file systems have no FIFOs
    ASSERT_EQ(::mkfifo((dir / "skyhand.log").c_str(), 0600), 0);
    try {
        platform::RequireRegularFileOrAbsent(dir / "skyhand.log");
        FAIL() << "a FIFO was accepted";
    } catch (const platform::DataDirectoryError& e) {
        // The opening quote stands right before the name, so the message must give the bare file
        // name, not the full path.
        EXPECT_NE(std::string(e.what()).find("'skyhand.log' is a FIFO, not a regular file"),
                  std::string::npos)
            << e.what();
    }
#endif
}

}  // namespace
