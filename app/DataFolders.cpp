#include "app/DataFolders.h"

#include <stdexcept>
#include <system_error>

#include "platform/prefs/DataDirectory.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLogName = "skyhand.log";

// True when `inner` is `outer` or lies somewhere below it (links resolved).
bool Within(const fs::path& inner, const fs::path& outer) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(inner, ec);
    const fs::path b = fs::weakly_canonical(outer, ec);
    if (ec)
        return false;
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty())
            continue;  // a trailing separator
        if (ai == a.end() || *ai != *bi)
            return false;
    }
    return true;
}

void RequireApart(const fs::path& data, const fs::path& assets) {
    if (Within(data, assets) || Within(assets, data)) {
        throw std::runtime_error("the data directory '" + data.string() + "' and the game's assets folder '" +
                                 assets.string() +
                                 "' must not share a folder (the player's data would be mixed with the "
                                 "game's files); pass another --data-dir");
    }
}

// Moves skyhand.log and its rotated copies out of the data folder, unless the log's folder has its
// own already (then the old ones stay where they are, nothing is overwritten).
void MoveOldLog(const fs::path& data, const fs::path& log, std::vector<std::string>& notes) {
    std::error_code ec;
    if (!fs::is_regular_file(data / kLogName, ec) || fs::exists(log / kLogName, ec))
        return;
    int moved = 0;
    for (const std::string suffix : {"", ".1", ".2", ".3"}) {
        const fs::path from = data / (kLogName + suffix);
        if (!fs::is_regular_file(from, ec))
            continue;
        fs::rename(from, log / (kLogName + suffix), ec);
        if (ec) {
            notes.push_back("could not move the old log " + from.string() + " to " + log.string() + ": " +
                            ec.message());
            return;
        }
        ++moved;
    }
    notes.push_back("moved the log (" + std::to_string(moved) + (moved == 1 ? " file" : " files") +
                    ") from " + data.string() + " to " + log.string());
}

// An install of an older version with a user prefix (~/.local) put the assets into what is the
// data folder; the game reads them from share/games/skyhand now.
void NoteOldGameFiles(const fs::path& data, std::vector<std::string>& notes) {
    std::error_code ec;
    if (!fs::is_regular_file(data / "layers.json", ec))
        return;
    notes.push_back("the data directory " + data.string() +
                    " also holds the game files of an older install (layers.json, Scenes/, ...); the game no "
                    "longer reads them there: remove them with that install's uninstall (the progress, "
                    "prefs.sqlite3, and analytics.jsonl are the player's own and stay)");
}

}  // namespace

PlayerFolders ResolvePlayerFolders(const std::optional<fs::path>& dataDir, const fs::path& assetsDir) {
    PlayerFolders folders;
    folders.data = platform::ResolveDataDirectory(dataDir);
    RequireApart(folders.data, assetsDir);
    if (dataDir) {
        folders.log = folders.data;
        return folders;
    }
    folders.log = platform::ResolveStateDirectory();
    MoveOldLog(folders.data, folders.log, folders.notes);
    NoteOldGameFiles(folders.data, folders.notes);
    return folders;
}

}  // namespace app
