// A damaged store file is moved aside and the game starts on defaults, saying so in one line.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "platform/log/CaptureLogSink.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/prefs/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::CaptureLogSink;
using platform::LogLevel;
using platform::PrefsStore;
using skyhand_test::TempDir;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A store of several pages, closed cleanly so everything is in the main file.
void MakeStore(const fs::path& dir) {
    auto store = PrefsStore::OpenFile(dir);
    for (int i = 0; i < 100; ++i)
        store->SetString("key" + std::to_string(i), std::string(1000, 'a' + i % 26));
    store->SetInt("Level", 9);
}

struct Damage {
    const char* name;
    std::function<void(const fs::path& file)> apply;
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class PrefsDamage : public ::testing::TestWithParam<Damage> {};

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefsDamage,
    ::testing::Values(Damage{"TruncatedToHalf",
                             [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
                      Damage{"TruncatedInsideHeader", [](const fs::path& f) { fs::resize_file(f, 50); }},
                      Damage{"GarbageHeader",
                             [](const fs::path& f) {
                                 std::string bytes = ReadFile(f);
                                 bytes.replace(0, 100, std::string(100, '\x5a'));
                                 WriteFile(f, bytes);
                             }},
                      Damage{"NotADatabase", [](const fs::path& f) { WriteFile(f, "Level=9\nCoins=3\n"); }},
                      Damage{"ForeignDatabase",
                             [](const fs::path& f) {
                                 // A sound SQLite file whose table of that name is not ours.
                                 fs::remove(f);
                                 sqlite3* db = nullptr;
                                 sqlite3_open(f.c_str(), &db);
                                 sqlite3_exec(db, "CREATE TABLE prefs (a, b, c)", nullptr, nullptr, nullptr);
                                 sqlite3_close(db);
                             }},
                      Damage{"OtherProgramsDatabase",
                             [](const fs::path& f) {
                                 // Sound, in the rollback journal mode, with tables of its own: kept
                                 // byte for byte, not switched to the game's journal mode first.
                                 fs::remove(f);
                                 sqlite3* db = nullptr;
                                 sqlite3_open(f.c_str(), &db);
                                 sqlite3_exec(db,
                                              "CREATE TABLE scores (name, points); "
                                              "INSERT INTO scores VALUES ('ada', 12)",
                                              nullptr, nullptr, nullptr);
                                 sqlite3_close(db);
                             }},
                      Damage{"DamagedPages",
                             [](const fs::path& f) {
                                 // Pages of the table overwritten: the integrity check reports
                                 // several problems over several lines.
                                 std::string bytes = ReadFile(f);
                                 for (std::size_t at = 4096 + 100; at + 64 < bytes.size(); at += 4096)
                                     bytes.replace(at, 64, std::string(64, '\x07'));
                                 WriteFile(f, bytes);
                             }}),
    [](const auto& kind) { return std::string(kind.param.name); });

TEST_P(PrefsDamage, FileIsMovedAsideAndStoreStartsOnDefaults) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    MakeStore(dir.path());
    GetParam().apply(file);
    // Companion files left by a crash, not usable with this file.
    WriteFile(dir / "prefs.sqlite3-wal", "stale wal");
    WriteFile(dir / "prefs.sqlite3-shm", "stale shm");
    const std::string damagedBytes = ReadFile(file);

    CaptureLogSink log;
    platform::ScopedLogSink scoped(log);
    auto store = PrefsStore::OpenFile(dir.path());

    ASSERT_TRUE(store->MovedAsideTo());
    const fs::path aside = *store->MovedAsideTo();
    EXPECT_EQ(aside.parent_path(), dir.path());
    EXPECT_TRUE(aside.filename().string().starts_with("prefs.sqlite3.corrupt-")) << aside;
    EXPECT_EQ(ReadFile(aside), damagedBytes) << "the damaged file is kept as it was";
    // SQLite drops companions it cannot use when it lets go of the damaged file; whatever is left
    // goes aside with it, and none of it may be taken up by the fresh store.
    for (const char* suffix : {"-wal", "-shm"}) {
        EXPECT_NE(ReadFile(file.string() + suffix).find("stale"), 0u) << suffix;
    }

    EXPECT_EQ(store->GetInt("Level", 1), 1);
    EXPECT_EQ(store->GetString("key0", ""), "");

    ASSERT_EQ(log.entries.size(), 1u) << "exactly one line about the damage";
    EXPECT_EQ(log.entries[0].level, LogLevel::Warning);
    EXPECT_EQ(log.entries[0].text.find('\n'), std::string::npos) << log.entries[0].text;
    EXPECT_NE(log.entries[0].text.find(file.string()), std::string::npos) << log.entries[0].text;
    EXPECT_NE(log.entries[0].text.find(aside.string()), std::string::npos) << log.entries[0].text;

    // The fresh store is a sound one.
    store->SetInt("Level", 2);
    store.reset();
    log.Clear();
    store = PrefsStore::OpenFile(dir.path());
    EXPECT_FALSE(store->MovedAsideTo());
    EXPECT_EQ(store->GetInt("Level", 1), 2);
    EXPECT_TRUE(log.entries.empty());
}

TEST(PrefsDamageAgain, EachDamagedFileKeepsItsOwnName) {
    TempDir dir;
    platform::CaptureLogSink log;
    platform::ScopedLogSink scoped(log);
    std::vector<fs::path> asides;
    for (int i = 0; i < 3; ++i) {
        WriteFile(dir / "prefs.sqlite3", "garbage " + std::to_string(i));
        asides.push_back(*PrefsStore::OpenFile(dir.path())->MovedAsideTo());
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadFile(asides[i]), "garbage " + std::to_string(i));
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 3u);
}

}  // namespace
