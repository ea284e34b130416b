/*
 * Pins down what callers may rely on from the key-value store: defaults, exact round trips, typed
 * values, durability and loud failure. The parameterized suite runs the same checks on a file
 * store and an in-memory one. The file tests reopen the store or work beside it through a second
 * store or a raw SQLite connection, which plants values, reads the journal mode or holds the write
 * lock. The last test covers the process-wide Prefs, whose state outlives a single test and so is
 * closed at both ends.
 */
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/log/CaptureLogSink.h"
#include "platform/prefs/Prefs.h"
#include "tests/prefs/TempDir.h"

namespace {

using platform::PrefsStore;
using skyhand_test::TempDir;

// The same checks on the file store and the in-memory one.
class PrefsStoreKinds : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        store = GetParam() ? PrefsStore::OpenFile(dir.path()) : PrefsStore::OpenInMemory();
    }
    TempDir dir;
    // Declared after dir so that it is destroyed first: the store lets go of its file before the
    // folder goes.
    std::unique_ptr<PrefsStore> store;
};

INSTANTIATE_TEST_SUITE_P(FileAndMemory, PrefsStoreKinds, ::testing::Bool(),
                         [](const auto& kind) { return kind.param ? "File" : "Memory"; });

TEST_P(PrefsStoreKinds, MissingKeysGiveTheDefault) {
    EXPECT_EQ(store->GetInt("Level", 1), 1);
    // A second, different default shows that the first read did not store its own; HasKey below
    // confirms that reading creates nothing.
    EXPECT_EQ(store->GetInt("Level", -7), -7);
    EXPECT_EQ(store->GetString("CurrentSkin", ""), "");
    EXPECT_EQ(store->GetString("CurrentSkin", "none"), "none");
    EXPECT_FALSE(store->HasKey("Level"));
}

TEST_P(PrefsStoreKinds, ValuesRoundTripUnchanged) {
    for (const std::int32_t value : {0, 1, -1, INT32_MAX, INT32_MIN}) {
        store->SetInt("Coins", value);
        // The default 42 is not among the values, so a lost value can't pass for a stored one.
        EXPECT_EQ(store->GetInt("Coins", 42), value);
    }
    // Texts that would break SQL spliced into a statement, an embedded NUL, non-ASCII text.
    for (const std::string& value :
         {std::string(""), std::string("it's; DROP TABLE prefs; --"), std::string("a\0b", 3),
          std::string("Ünïcödé ✓"), std::string(10000, 'x')}) {
        store->SetString("CurrentSkin", value);
        // An empty text must come back as "" and not as the default, and the three-byte text must
        // not stop at its NUL, since std::string compares the full length.
        EXPECT_EQ(store->GetString("CurrentSkin", "default"), value);
    }
    EXPECT_TRUE(store->HasKey("CurrentSkin"));
}

TEST_P(PrefsStoreKinds, KeysAreDataNotSql) {
    const std::string keys[] = {"",       "'",     "key'); DROP TABLE prefs; --",
                                "Level ", "level", std::string("k\0x", 3)};
    // The keys get the numbers 1 to 6 in one pass and are read in another, so two keys sharing an
    // entry would show the later number for the earlier key.
    int n = 0;
    for (const auto& key : keys)
        store->SetInt(key, ++n);
    n = 0;
    for (const auto& key : keys)
        EXPECT_EQ(store->GetInt(key, 0), ++n) << "key '" << key << "'";
    // "Level " and "level" were set but "Level" was not, so trimming or case folding would show up
    // here.
    EXPECT_EQ(store->GetInt("Level", 0), 0);
}

TEST_P(PrefsStoreKinds, AKeyHoldsOneKindOfValue) {
    // The text looks like a number on purpose: SQLite's own column conversion would turn "5" into
    // 5.
    store->SetString("Level", "5");
    EXPECT_EQ(store->GetInt("Level", 1), 1) << "a string is not read as an integer";
    EXPECT_EQ(store->GetString("Level", ""), "5");
    store->SetInt("Level", 5);
    EXPECT_EQ(store->GetString("Level", "none"), "none") << "an integer is not read as a string";
    EXPECT_EQ(store->GetInt("Level", 1), 5);
    store->DeleteKey("Level");
    EXPECT_FALSE(store->HasKey("Level"));
    EXPECT_EQ(store->GetInt("Level", 1), 1);
}

// A value of the wrong kind (written by hand, by another version, or out of the 32-bit range)
// reads as the default, and the log says so once, naming the key.
TEST(PrefsStoreFile, AValueOfTheWrongKindReadsAsTheDefaultWithOneWarningNamingTheKey) {
    TempDir dir;
    // The last one would clear the player's terminal, ring and overwrite the line if quoted raw.
    for (const char* stored :
         {"'abc'", "3.5", "1099511627776", "'a' || char(27) || '[2J' || char(7, 13) || 'b'"}) {
        {
            // Creates the table that the raw INSERT needs, then closes before the other connection
            // writes. Later rounds reopen the same file, with the previous bad value still in it.
            auto store = PrefsStore::OpenFile(dir.path());
            store->SetInt("Coins", 7);
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
        // The text is spliced in as an SQL expression, so SQLite stores a text, a real, a large
        // integer and a text with control characters. The integer is 2^40, whose low 32 bits are
        // zero: a plain cast would give 0, not the default 1.
        const std::string sql = std::string("INSERT OR REPLACE INTO prefs VALUES ('Level', ") + stored + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        // Installed after the value is planted, so the count covers just this opening and its
        // reads.
        platform::CaptureLogSink log;
        platform::ScopedLogSink scoped(log);
        auto store = PrefsStore::OpenFile(dir.path());
        EXPECT_EQ(store->GetInt("Level", 1), 1) << stored;
        // The repeated read must give the default again without adding a second warning.
        EXPECT_EQ(store->GetInt("Level", 1), 1) << stored;
        EXPECT_EQ(store->GetInt("Coins", 0), 7);
        const auto warnings = log.Lines(platform::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u) << stored;
        EXPECT_NE(warnings[0].find("'Level' holds"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("reading the default 1 instead"), std::string::npos) << warnings[0];
        // The cast matters where char is signed: bytes of non-ASCII text would be negative and
        // fail the comparison.
        for (const char c : warnings[0])
            EXPECT_GE(static_cast<unsigned char>(c), 0x20)
                << "a control character reaches the log: " << warnings[0];
    }
}

TEST(PrefsStoreFile, ValuesSurviveReopeningAndUseWal) {
    TempDir dir;
    {
        auto store = PrefsStore::OpenFile(dir.path());
        store->SetInt("Level", 12);
        store->SetString("UnlockedSkins", ",red,blue");
        EXPECT_EQ(store->FilePath(), dir / "prefs.sqlite3");
    }
    auto store = PrefsStore::OpenFile(dir.path());
    EXPECT_EQ(store->GetInt("Level", 1), 12);
    EXPECT_EQ(store->GetString("UnlockedSkins", ""), ",red,blue");
    EXPECT_FALSE(store->MovedAsideTo());

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
#ifdef __EMSCRIPTEN__
    // The browser's files are saved whole after each commit: a rollback journal there.
    constexpr const char* kJournal = "delete";
#else
    constexpr const char* kJournal = "wal";
#endif
    // Compared before the finalize, which frees the text that the column pointer refers to.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), kJournal);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// The browser build saves its data folder when told of a commit: every committed write tells,
// once, after the value is in the file.
TEST(PrefsStoreFile, EveryCommittedWriteIsToldOnceAfterItIsInTheFile) {
    TempDir dir;
    auto store = PrefsStore::OpenFile(dir.path());
    std::vector<int> levelsSeen;
    store->SetOnCommitted([&] {
        // A separate store sees just what has been committed. A call made too early would record 0
        // for the first write instead of 3.
        auto reader = PrefsStore::OpenFile(dir.path());
        levelsSeen.push_back(reader->GetInt("Level", 0));
    });
    store->SetInt("Level", 3);
    store->SetString("UnlockedSkins", ",red");
    store->DeleteKey("Level");
    // One entry per write: Level is 3 after the first, still 3 after the skins are set, and the
    // default 0 once the key is deleted.
    EXPECT_EQ(levelsSeen, (std::vector<int>{3, 3, 0}));
}

TEST(PrefsStoreFile, TwoStoresOnOneFileSeeEachOthersWrites) {
    TempDir dir;
    auto first = PrefsStore::OpenFile(dir.path());
    // Opened before the write, so a copy of the values taken at opening would miss the 3.
    auto second = PrefsStore::OpenFile(dir.path());
    first->SetInt("LevelCount", 3);
    EXPECT_EQ(second->GetInt("LevelCount", 1), 3);
}

// A set that cannot commit must fail loudly, not look as if it were saved.
TEST(PrefsStoreFile, ASetBlockedByAnotherWriterThrows) {
    TempDir dir;
    auto store = PrefsStore::OpenFile(dir.path());
    store->SetInt("Level", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would leave the file unlocked until
    // its first write, and the set below would succeed.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_THROW(store->SetInt("Level", 2), platform::PrefsError);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The refused set must leave the old value, and once the lock is gone the same store must be
    // able to write again.
    EXPECT_EQ(store->GetInt("Level", 0), 1);
    store->SetInt("Level", 2);
    EXPECT_EQ(store->GetInt("Level", 0), 2);
}

TEST(Prefs, TheProcessStoreIsOpenedOnceAndReachedEverywhere) {
    // The store is shared by the process, so the test starts from a known closed state whatever
    // ran before it.
    platform::Prefs::Close();
    EXPECT_FALSE(platform::Prefs::IsOpen());
    EXPECT_THROW(platform::Prefs::Instance(), std::logic_error);

    TempDir dir;
    platform::Prefs::Open(dir.path()).SetInt("Level", 4);
    EXPECT_EQ(&platform::Prefs::Instance(), &platform::Prefs::Instance());
    EXPECT_EQ(platform::Prefs::Instance().GetInt("Level", 1), 4);

    // Replaces the open file store without a Close in between; the 4 written above must not be
    // visible in the new one.
    platform::Prefs::OpenInMemory();
    EXPECT_EQ(platform::Prefs::Instance().GetInt("Level", 1), 1) << "the in-memory store starts empty";
    platform::Prefs::Close();
}

}  // namespace
