#include "platform/prefs/PrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/log/Printable.h"
#include "platform/prefs/DataDirectory.h"

namespace platform {
namespace {

#ifdef __EMSCRIPTEN__
// The browser's files live in memory and are saved whole after each commit: a rollback journal,
// gone once a commit ends, leaves the database file complete on its own, and needs none of the
// shared memory a WAL index does.
constexpr const char* kJournalMode = "PRAGMA journal_mode = DELETE";
#else
constexpr const char* kJournalMode = "PRAGMA journal_mode = WAL";
#endif

namespace fs = std::filesystem;

constexpr int BUSY_TIMEOUT_MS = 2000;

// A key holds exactly one value. The value column has no declared type, so SQLite keeps each value
// as it was bound (no text-to-number conversion) and a read can tell an integer from a string.
constexpr const char* CREATE_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* GET_SQL = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* SET_SQL =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* DELETE_SQL = "DELETE FROM prefs WHERE key = ?1";

// SQLite reads lazily, so damage shows up as one of these codes on the first statements.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Describe(const fs::path& path) {
    return path.empty() ? "in-memory store" : "'" + path.string() + "'";
}

// Failure of one statement while opening: damage to move aside, or an error to throw.
struct OpenFailure {
    bool damaged;
    std::string what;
    bool foreign = false;  // a sound database, but not a preference store of the game
};

// One line however SQLite words it: integrity reports come as several rows of several lines.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            if (!line.empty() && line.back() != ' ')
                line += "; ";
        } else {
            line += c;
        }
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == ';'))
        line.pop_back();
    constexpr std::size_t kLongest = 300;
    if (line.size() > kLongest)
        line = line.substr(0, kLongest) + "...";
    return line;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Renames the damaged file and its WAL companions to one free "<file>.corrupt-<time>" name; SQLite
// pairs a database with "<name>-wal" and "<name>-shm", so the moved set can still be opened together.
fs::path MoveAside(const fs::path& path) {
    const std::string base = path.string() + ".corrupt-" + UtcStamp();
    fs::path target = base;
    for (int n = 2; fs::exists(target) || fs::exists(target.string() + "-wal"); ++n) {
        target = base + "-" + std::to_string(n);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path from = path.string() + suffix;
        if (!fs::exists(from))
            continue;
        std::error_code ec;
        fs::rename(from, target.string() + suffix, ec);
        if (ec) {
            throw PrefsError("preference store " + Describe(path) +
                             " is damaged and cannot be moved aside to '" + target.string() + suffix +
                             "': " + ec.message());
        }
    }
    SyncDirectory(path.parent_path());
    return target;
}

// Binds a string_view as text; an empty view may have no data pointer, which SQLite would bind as NULL.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX))
        throw PrefsError("preference key or value too long");
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

// Leaves a statement ready for its next use, whatever happened in this one.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

}  // namespace

namespace prefs_detail {

struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* erase = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        sqlite3_finalize(get);
        sqlite3_finalize(set);
        sqlite3_finalize(erase);
        sqlite3_close_v2(db);  // the last connection checkpoints the WAL into the file
    }

    std::string Error(int rc) const {
        return std::string(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + " (SQLite code " +
               std::to_string(rc) + ")";
    }

    // Runs sql and returns the first column of every row.
    std::vector<std::string> Query(const char* sql, std::optional<OpenFailure>& failure) {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                rows.emplace_back(text != nullptr ? text : "");
            }
        }
        if (rc != SQLITE_DONE)
            failure = OpenFailure{IsDamage(rc), std::string(sql) + ": " + Error(rc)};
        sqlite3_finalize(statement);
        return rows;
    }

    bool Prepare(const char* sql, sqlite3_stmt** statement, std::optional<OpenFailure>& failure) {
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc == SQLITE_OK)
            return true;
        // The table exists but is not ours (other columns): the file is not a preference store.
        const bool foreign = (rc & 0xff) == SQLITE_ERROR;
        failure = OpenFailure{IsDamage(rc) || foreign, std::string(sql) + ": " + Error(rc)};
        return false;
    }
};

}  // namespace prefs_detail

namespace {

// Opens the database and checks it. Returns the failure when the file is damaged; throws for any
// other failure, since moving a sound file aside would lose the player's progress.
std::unique_ptr<prefs_detail::Connection> TryOpen(const fs::path& path, std::optional<OpenFailure>& failure);

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::OpenFile(const fs::path& dataDir) {
    RequireWritableDirectory(dataDir);
    const fs::path path = dataDir / FILE_NAME;

    std::optional<OpenFailure> failure;
    auto connection = TryOpen(path, failure);
    if (!failure)
        return std::unique_ptr<PrefsStore>(new PrefsStore(path, std::move(connection), std::nullopt));

    connection.reset();  // release SQLite's hold on the file before it moves
    const fs::path aside = MoveAside(path);
    const std::string damage = OneLine(failure->what);
    const bool foreign = failure->foreign;
    failure.reset();
    connection = TryOpen(path, failure);
    if (failure)
        throw PrefsError("preference store " + Describe(path) +
                         " cannot be created: " + OneLine(failure->what));
    Log::Warning("preference store " + Describe(path) + (foreign ? " is not the game's (" : " is damaged (") +
                 damage + "); moved it aside to '" + aside.string() + "' and started on defaults");
    return std::unique_ptr<PrefsStore>(new PrefsStore(path, std::move(connection), aside));
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    std::optional<OpenFailure> failure;
    auto connection = TryOpen({}, failure);
    if (failure)
        throw PrefsError("in-memory preference store: " + failure->what);
    return std::unique_ptr<PrefsStore>(new PrefsStore({}, std::move(connection), std::nullopt));
}

namespace {

std::unique_ptr<prefs_detail::Connection> TryOpen(const fs::path& path, std::optional<OpenFailure>& failure) {
    auto c = std::make_unique<prefs_detail::Connection>();
    const std::string name = path.empty() ? ":memory:" : path.string();
    int rc = sqlite3_open_v2(name.c_str(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
        throw PrefsError("cannot open preference store " + Describe(path) + ": " + c->Error(rc));
    sqlite3_extended_result_codes(c->db, 1);
    sqlite3_busy_timeout(c->db, BUSY_TIMEOUT_MS);

    // The checks come first, before anything is written to a file that may be damaged or not ours.
    const auto check = c->Query("PRAGMA quick_check", failure);
    if (!failure && (check.empty() || check.front() != "ok")) {
        std::string rows;
        for (const std::string& row : check)
            rows += (rows.empty() ? "" : "; ") + row;
        failure = OpenFailure{true, "integrity check: " + (check.empty() ? std::string("no result") : rows)};
    }
    if (!failure) {
        // Ours has one table, "prefs" (key, value), or none yet; anything else belongs to another
        // program and is moved aside as it is, before the journal mode is changed in it.
        const auto tables =
            c->Query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", failure);
        const auto columns = c->Query("SELECT name FROM pragma_table_info('prefs')", failure);
        const bool ours = (tables.empty() || (tables.size() == 1 && tables.front() == "prefs")) &&
                          (columns.empty() || columns == std::vector<std::string>{"key", "value"});
        if (!failure && !ours) {
            std::string names;
            for (const std::string& table : tables)
                names += (names.empty() ? "" : ", ") + table;
            failure = OpenFailure{true, "it holds the tables " + names + ", not the game's", true};
        }
    }
    if (!failure)
        c->Query(kJournalMode, failure);
    if (!failure)
        c->Query("PRAGMA synchronous = FULL", failure);
    if (!failure)
        c->Query(CREATE_TABLE_SQL, failure);
    if (!failure && c->Prepare(GET_SQL, &c->get, failure) && c->Prepare(SET_SQL, &c->set, failure)) {
        c->Prepare(DELETE_SQL, &c->erase, failure);
    }
    if (failure && !failure->damaged) {
        throw PrefsError("cannot open preference store " + Describe(path) + ": " + failure->what);
    }
    if (failure) {
        // About to be moved aside: closing must not write a WAL back into it.
        sqlite3_db_config(c->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    return c;
}

}  // namespace

PrefsStore::PrefsStore(fs::path path, std::unique_ptr<Connection> connection,
                       std::optional<fs::path> movedAsideTo)
    : path_(std::move(path)), connection_(std::move(connection)), movedAsideTo_(std::move(movedAsideTo)) {}

PrefsStore::~PrefsStore() = default;

template <class OnRow>
void PrefsStore::ReadKey(std::string_view key, OnRow&& onRow) const {
    sqlite3_stmt* statement = connection_->get;
    StatementUse use(statement);
    BindText(statement, 1, key);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        onRow(statement);
    } else if (rc != SQLITE_DONE) {
        throw PrefsError("cannot read '" + std::string(key) + "' from preference store " + Describe(path_) +
                         ": " + connection_->Error(rc));
    }
}

void PrefsStore::WarnWrongKind(std::string_view key, sqlite3_stmt* row, const char* wanted,
                               const std::string& readInstead) const {
    // Once per key: the game reads some keys every level.
    if (!warnedKeys_.insert(std::string(key)).second)
        return;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    // Cut before escaping, so an escape is never cut in half.
    std::string shown;
    if (text != nullptr)
        shown.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    const bool cut = shown.size() > 40;
    shown = Printable(std::string_view(shown).substr(0, 40)) + (cut ? "..." : "");
    Log::Warning("preference store " + Describe(path_) + ": '" + std::string(key) + "' holds '" + shown +
                 "', not " + wanted + "; reading " + readInstead + " instead");
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return GetInt(key, defaultValue, INT32_MIN);
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t defaultValue, std::int32_t lowest) const {
    std::int32_t result = defaultValue;
    ReadKey(key, [&](sqlite3_stmt* row) {
        const sqlite3_int64 value = sqlite3_column_int64(row, 0);
        if (sqlite3_column_type(row, 0) != SQLITE_INTEGER || value < lowest || value > INT32_MAX) {
            const std::string wanted = "a whole number from " + std::to_string(lowest) + " to 2147483647";
            WarnWrongKind(key, row, wanted.c_str(), "the default " + std::to_string(defaultValue));
            return;
        }
        result = static_cast<std::int32_t>(value);
    });
    return result;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string result(defaultValue);
    ReadKey(key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            WarnWrongKind(key, row, "a text", "the default '" + std::string(defaultValue) + "'");
            return;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        result.assign(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    });
    return result;
}

bool PrefsStore::HasKey(std::string_view key) const {
    bool found = false;
    ReadKey(key, [&](sqlite3_stmt*) { found = true; });
    return found;
}

void PrefsStore::Write(std::string_view key, sqlite3_stmt* boundStatement) {
    // Outside an explicit transaction each statement commits on its own: once step reports done,
    // the commit has been synced to the WAL.
    const int rc = sqlite3_step(boundStatement);
    if (rc != SQLITE_DONE) {
        throw PrefsError("cannot write '" + std::string(key) + "' to preference store " + Describe(path_) +
                         ": " + connection_->Error(rc));
    }
    if (onCommitted_)
        onCommitted_();
}

void PrefsStore::SetInt(std::string_view key, std::int32_t value) {
    StatementUse use(connection_->set);
    BindText(connection_->set, 1, key);
    sqlite3_bind_int64(connection_->set, 2, value);
    Write(key, connection_->set);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    StatementUse use(connection_->set);
    BindText(connection_->set, 1, key);
    BindText(connection_->set, 2, value);
    Write(key, connection_->set);
}

void PrefsStore::DeleteKey(std::string_view key) {
    StatementUse use(connection_->erase);
    BindText(connection_->erase, 1, key);
    Write(key, connection_->erase);
}

}  // namespace platform
