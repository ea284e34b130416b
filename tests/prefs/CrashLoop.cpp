#include "tests/prefs/CrashLoop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>

#include "platform/prefs/PrefsStore.h"
#include "tests/prefs/TempDir.h"

namespace skyhand_test {
namespace {

namespace fs = std::filesystem;
using platform::PrefsStore;

// The progress the writer keeps: a level, coins that follow it, a skin named after it.
struct Progress {
    int level = 0;
    int coins = 0;
    std::string skin;
    bool operator==(const Progress&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Progress& p) {
    return out << "{Level " << p.level << ", Coins " << p.coins << ", CurrentSkin '" << p.skin << "'}";
}

// The defaults match a fresh Progress, so an empty store reads as the state the loop begins with.
Progress Read(const PrefsStore& store) {
    return {store.GetInt("Level", 0), store.GetInt("Coins", 0), store.GetString("CurrentSkin", "")};
}

// The writer's n-th set after it read `start`: it cycles through the three keys, one level at a time.
void ApplySet(Progress& p, const Progress& start, long n) {
    // Three sets share a level: from level 4, n = 0, 1, 2 give level 5, 35 coins and "skin-5", and
    // n = 3 moves on to level 6. A start left in mid-cycle still continues from its level alone.
    const int level = start.level + 1 + static_cast<int>(n / 3);
    switch (n % 3) {
        case 0:
            p.level = level;
            break;
        case 1:
            p.coins = level * 7;
            break;
        default:
            p.skin = "skin-" + std::to_string(level);
            break;
    }
}

// Replays the writer's first `sets` steps; zero returns `start` unchanged, which fits a child
// killed before its first acknowledgement.
Progress After(const Progress& start, long sets) {
    Progress p = start;
    for (long n = 0; n < sets; ++n)
        ApplySet(p, start, n);
    return p;
}

// The child: sets values as fast as it can and writes one byte to the pipe after each set returns.
[[noreturn]] void Writer(const fs::path& dir, int ackFd) {
    try {
        // Opened after the fork, because a SQLite connection must not be carried from parent to
        // child.
        auto store = PrefsStore::OpenFile(dir);
        Progress p = Read(*store);
        const Progress start = p;
        for (long n = 0;; ++n) {
            ApplySet(p, start, n);
            switch (n % 3) {
                case 0:
                    store->SetInt("Level", p.level);
                    break;
                case 1:
                    store->SetInt("Coins", p.coins);
                    break;
                default:
                    store->SetString("CurrentSkin", p.skin);
                    break;
            }
            // Sent after the set has returned, so the count cannot run ahead of the store. A kill
            // between the two leaves one set stored but not acknowledged.
            if (::write(ackFd, "a", 1) != 1)
                _exit(3);
        }
    } catch (...) {
        // Tells the parent of an error through the pipe, since it does not look at the exit
        // status.
        [[maybe_unused]] auto ignored = ::write(ackFd, "E", 1);
        // _exit skips the exit handlers and stdio buffers inherited from the test process, which
        // exit would run and flush a second time.
        _exit(2);
    }
}

// Counts acknowledgements until `wanted` have come, waits `extra` more (so the kill lands anywhere
// inside the next set), kills the child, then counts what is left in the pipe. The kill depends on
// the writer's progress, not on the clock, so a slow machine is tested as hard as a fast one.
long CollectAcksAndKill(pid_t child, int ackFd, long wanted, std::chrono::microseconds extra,
                        bool& childFailed, bool& stalled) {
    long acks = 0;
    auto count = [&](const char* bytes, ssize_t n) {
        for (ssize_t i = 0; i < n; ++i) {
            if (bytes[i] == 'a')
                ++acks;
            if (bytes[i] == 'E')
                childFailed = true;
        }
    };
    char buffer[4096];
    // Read one byte at a time until the wanted count, so the kill follows that very acknowledgement.
    while (acks < wanted && !childFailed) {
        pollfd pfd{ackFd, POLLIN, 0};
        // Not a time limit on the store: only a writer that stopped answering ends the wait.
        constexpr int kStalledMs = 60000;
        if (::poll(&pfd, 1, kStalledMs) <= 0) {
            stalled = true;
            break;
        }
        const ssize_t n = ::read(ackFd, buffer, 1);
        if (n <= 0)
            break;
        count(buffer, n);
    }
    if (extra.count() > 0)
        ::usleep(static_cast<useconds_t>(extra.count()));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (ssize_t n; (n = ::read(ackFd, buffer, sizeof buffer)) > 0;)
        count(buffer, n);
    return acks;
}

// Uses SQLite directly, apart from PrefsStore. Without the create flag a missing file gives
// "cannot open" instead of a new, empty database that would pass.
std::string FullIntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // A sound file gives the single row "ok", a damaged one a description. The text is
            // copied here because finalizing the statement frees it.
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

}  // namespace

void RunStoreKillLoop(int kills, int maxAcksBeforeKill) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> acksBeforeKill(0, maxAcksBeforeKill);
    // Up to a few sets' worth of time past the acknowledgement: the kill falls before, inside or
    // after the next set's commit.
    std::uniform_int_distribution<int> extraMicros(0, 3000);

    TempDir dir;
    Progress known;
    long totalAcks = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            Writer(dir.path(), fds[1]);
        }
        ::close(fds[1]);
        bool childFailed = false;
        bool stalled = false;
        const long wanted = acksBeforeKill(random);
        const long acks = CollectAcksAndKill(
            child, fds[0], wanted, std::chrono::microseconds(extraMicros(random)), childFailed, stalled);
        ::close(fds[0]);
        ASSERT_FALSE(childFailed) << "the writer hit an error";
        ASSERT_FALSE(stalled) << "the writer stopped acknowledging its sets";
        ASSERT_GE(acks, wanted) << "the writer ended before it was killed";
        totalAcks += acks;

        auto store = PrefsStore::OpenFile(dir.path());
        ASSERT_FALSE(store->MovedAsideTo()) << "the store failed its check after a kill";
        const Progress stored = Read(*store);
        const Progress acknowledged = After(known, acks);
        const Progress inFlight = After(known, acks + 1);
        ASSERT_TRUE(stored == acknowledged || stored == inFlight)
            << "stored " << stored << ", acknowledged " << acknowledged << ", in flight " << inFlight;
        known = stored;
        store.reset();
        ASSERT_EQ(FullIntegrityCheck(dir / "prefs.sqlite3"), "ok");
    }
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
    ::testing::Test::RecordProperty("acknowledged_sets", static_cast<int>(totalAcks));
}

}  // namespace skyhand_test
