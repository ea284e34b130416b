#pragma once
// Where the game keeps what it writes: the preference store, the analytics log, the log file.

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace platform {

// The data directory cannot be used: missing, not a directory, or not writable. The message names
// the directory; the application prints it and exits with a failure status.
class DataDirectoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Returns the data directory, ready for writing.
//
// An explicit directory (the command line's --data-dir) is made when missing, but only inside a
// folder that exists: a missing parent is refused, since a typo there should not silently start a
// fresh profile in a new tree. Without one, the directory is $XDG_DATA_HOME/skyhand (an unset,
// empty or relative $XDG_DATA_HOME is ignored, as the XDG rules say) or else
// ~/.local/share/skyhand, created with its parents when missing. Throws DataDirectoryError when the
// directory cannot be made, is not a directory, or cannot be written.
std::filesystem::path ResolveDataDirectory(const std::optional<std::filesystem::path>& explicitDir = {});

// The folder of the log when no --data-dir is given: $XDG_STATE_HOME/skyhand or else
// ~/.local/state/skyhand, where the XDG rules keep what a program writes about its runs; made with
// its parents. Throws DataDirectoryError as above.
std::filesystem::path ResolveStateDirectory();

// Throws DataDirectoryError unless dir is an existing directory in which a file can be created.
// Checked by creating and removing a probe file: permission bits alone do not tell (root ignores
// them, a read-only mount does not show in them).
void RequireWritableDirectory(const std::filesystem::path& dir);

// Throws DataDirectoryError unless `file` is absent or a regular file (a link to one counts): a
// FIFO or a device in place of the log, the analytics file or the store would block the game or
// swallow what it writes, a folder would fail later with a less helpful message.
void RequireRegularFileOrAbsent(const std::filesystem::path& file);

}  // namespace platform
