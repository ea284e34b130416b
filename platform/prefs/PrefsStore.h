#pragma once
// The persistent key-value preference store: one SQLite database file in the data directory.
//
// Every set is its own committed transaction (WAL journal, synchronous=FULL), so a value whose set
// has returned survives a crash of the game and a loss of power. In the browser the file lives in
// memory and is saved to the browser's storage after each commit (SetOnCommitted); there the
// journal is a rollback journal, deleted at each commit, so the saved file alone holds it all. A key holds
// one value, an integer or a string; reading it as the other kind gives the default, as if the key were
// absent.
//
// A store file that SQLite cannot read or whose integrity check fails is moved aside as
// "prefs.sqlite3.corrupt-<UTC time>" (its -wal and -shm files with it), a fresh store is started
// and one warning line says so. Any other failure (missing or read-only directory, a disk error,
// the file locked by another process) throws PrefsError naming the file: the player's progress is
// never discarded because of a problem that is not the file's own.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

namespace prefs_detail {
struct Connection;
}

class PrefsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PrefsStore {
public:
    static constexpr std::string_view FILE_NAME = "prefs.sqlite3";

    // Opens dataDir/prefs.sqlite3, creating it when missing. Throws PrefsError when the directory
    // is missing or not writable, or the file cannot be opened for a reason other than damage.
    static std::unique_ptr<PrefsStore> OpenFile(const std::filesystem::path& dataDir);
    // A store that lives in memory only and starts empty; for tests and tools.
    static std::unique_ptr<PrefsStore> OpenInMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
    // The same, but a stored number below `lowest` also reads as the default, with the warning a
    // value of the wrong kind gets (a level number of 0 is as wrong as a text).
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue, std::int32_t lowest) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    // Committed to the file before they return; throw PrefsError when the write fails.
    void SetInt(std::string_view key, std::int32_t value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // Called after every committed write (the browser build saves its data folder then).
    void SetOnCommitted(std::function<void()> onCommitted) { onCommitted_ = std::move(onCommitted); }

    // The database file; empty for an in-memory store.
    const std::filesystem::path& FilePath() const { return path_; }
    // Where a damaged file found at open was moved; none when the file was sound.
    const std::optional<std::filesystem::path>& MovedAsideTo() const { return movedAsideTo_; }

private:
    using Connection = prefs_detail::Connection;
    PrefsStore(std::filesystem::path path, std::unique_ptr<Connection> connection,
               std::optional<std::filesystem::path> movedAsideTo);

    // Runs the prepared read of key; calls onRow with the statement positioned on the row, if any.
    template <class OnRow>
    void ReadKey(std::string_view key, OnRow&& onRow) const;
    void Write(std::string_view key, sqlite3_stmt* boundSet);
    // One warning naming the key whose stored value is of the wrong kind, the value quoted with its
    // control characters escaped.
    void WarnWrongKind(std::string_view key, sqlite3_stmt* row, const char* wanted,
                       const std::string& readInstead) const;

    std::filesystem::path path_;
    std::unique_ptr<Connection> connection_;
    std::optional<std::filesystem::path> movedAsideTo_;
    std::function<void()> onCommitted_;
    mutable std::set<std::string, std::less<>> warnedKeys_;
};

}  // namespace platform
