#pragma once
// The player's folders beside the game's own: the data folder (progress, analytics, screenshots),
// the log's folder, and the checks and the one-time move that keep them apart from the game's
// read-only assets.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct PlayerFolders {
    std::filesystem::path data;      // --data-dir, else $XDG_DATA_HOME/skyhand
    std::filesystem::path log;       // with --data-dir that folder, else $XDG_STATE_HOME/skyhand
    std::vector<std::string> notes;  // what the first start of this version moved or found, for the log
};

// Resolves (and makes) the folders. Without --data-dir, a log left in the data folder by an older
// version moves to the log's folder, and game files an older install put in the data folder are
// named in a note (they are no longer read; the player's own files are never touched).
// Throws when the data folder is the assets folder or lies inside it, or the other way round: a
// player resetting progress must never delete the game, nor the game write into its own files.
PlayerFolders ResolvePlayerFolders(const std::optional<std::filesystem::path>& dataDir,
                                   const std::filesystem::path& assetsDir);

}  // namespace app
