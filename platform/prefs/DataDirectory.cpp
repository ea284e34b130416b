/*
 * Picks the folder the game writes to, makes it when allowed, and proves by writing that it can be
 * used. Both resolvers end in the same writability check, so a path they return has just passed
 * it. The data resolver takes an explicit folder as given and turns to the environment only
 * without one; the state resolver has the environment alone. Filesystem errors are collected in
 * error codes and rethrown as DataDirectoryError, with a message that names the folder or the
 * variables at fault.
 */
#include "platform/prefs/DataDirectory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& dir) {
    return "'" + dir.string() + "'";
}

// $<variable>/skyhand, or ~/<underHome>/skyhand when the variable is unset, empty or relative (the
// XDG rules ignore a relative one).
fs::path XdgDirectory(const char* variable, const fs::path& underHome, const char* what) {
    const char* xdg = std::getenv(variable);
    // With XDG_DATA_HOME=/srv/d the result is /srv/d/skyhand and HOME is never read, so HOME may
    // be unset then; with XDG_DATA_HOME=d the code falls through to HOME.
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "skyhand";
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        throw DataDirectoryError(std::string("cannot find the ") + what + ": neither " + variable +
                                 " nor HOME is set; pass --data-dir DIR");
    }
    return fs::path(home) / underHome / "skyhand";
}

fs::path DefaultDataDirectory() {
    return XdgDirectory("XDG_DATA_HOME", fs::path(".local") / "share", "data directory");
}

void CreateWithParents(const fs::path& dir, const char* what) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The error code decides, not the return value: create_directories also returns false when the
    // folder is already there, which is fine here.
    if (ec)
        throw DataDirectoryError(std::string("cannot create ") + what + " " + Quoted(dir) + ": " +
                                 ec.message());
}

}  // namespace

void RequireWritableDirectory(const fs::path& dir) {
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    if (!fs::exists(status))
        throw DataDirectoryError("data directory " + Quoted(dir) + " does not exist");
    if (!fs::is_directory(status))
        throw DataDirectoryError("data directory " + Quoted(dir) + " is not a directory");

    const fs::path probe = dir / (".skyhand-write-probe-" + std::to_string(::getpid()));
    // O_EXCL makes the call succeed only by creating a new file, which is the ability being
    // tested. EEXIST is let through: the name is already taken, for instance by a probe left from
    // a process with the same pid, and the unlink below covers that case too.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) {
        throw DataDirectoryError("data directory " + Quoted(dir) +
                                 " is not writable: " + std::strerror(errno));
    }
    if (fd >= 0)
        ::close(fd);
    ::unlink(probe.c_str());
}

void RequireRegularFileOrAbsent(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // fs::status follows links, so a link whose target is missing counts as absent here.
    if (!fs::exists(status) || fs::is_regular_file(status))
        return;
    const char* kind = fs::is_directory(status)                                       ? "a folder"
                       : fs::is_fifo(status)                                          ? "a FIFO"
                       : fs::is_socket(status)                                        ? "a socket"
                       : (fs::is_character_file(status) || fs::is_block_file(status)) ? "a device"
                                                                                      : "not a file";
    throw DataDirectoryError("data directory " + Quoted(file.parent_path()) + ": '" +
                             file.filename().string() + "' is " + kind +
                             ", not a regular file; move it away or pass another --data-dir");
}

fs::path ResolveDataDirectory(const std::optional<fs::path>& explicitDir) {
    if (explicitDir) {
        if (explicitDir->empty())
            throw DataDirectoryError("data directory '' is empty; pass --data-dir DIR");
        // A new folder is made as the default one is, but only in a folder that exists: a missing
        // parent is more likely a typing slip than a wish for a new tree.
        std::error_code ec;
        // symlink_status looks at the link itself, so a dangling link counts as present: nothing
        // is created through it, and RequireWritableDirectory then reports it as not existing.
        if (!fs::exists(fs::symlink_status(*explicitDir, ec))) {
            // Made absolute first because a bare relative name has an empty parent: "saves" run
            // from /srv/game becomes /srv/game/saves, whose parent /srv/game can be checked.
            const fs::path parent = fs::absolute(*explicitDir, ec).parent_path();
            if (!fs::is_directory(parent, ec))
                throw DataDirectoryError("data directory " + Quoted(*explicitDir) +
                                         " does not exist, nor does " + Quoted(parent) + " to make it in");
            // A false result without an error means the folder appeared since the check above,
            // which is accepted.
            if (!fs::create_directory(*explicitDir, ec) && ec)
                throw DataDirectoryError("cannot create data directory " + Quoted(*explicitDir) + ": " +
                                         ec.message());
        }
        RequireWritableDirectory(*explicitDir);
        return *explicitDir;
    }
    const fs::path dir = DefaultDataDirectory();
    CreateWithParents(dir, "data directory");
    RequireWritableDirectory(dir);
    return dir;
}

fs::path ResolveStateDirectory() {
    const fs::path dir = XdgDirectory("XDG_STATE_HOME", fs::path(".local") / "state", "state directory");
    CreateWithParents(dir, "state directory");
    RequireWritableDirectory(dir);
    return dir;
}

}  // namespace platform
