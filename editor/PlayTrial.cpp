/*
 * Starts the game as a child process on a scratch copy of the edited level and keeps track of its
 * end. The constructor copies the assets, writes the edited files over the copy and spawns the
 * game; Ended polls it, and the destructor ends it if it is still running.
 */
#include "editor/PlayTrial.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "app/ScratchDataDir.h"
#include "editor/LevelEditor.h"
#include "platform/files/AtomicFile.h"

extern char** environ;

namespace editor {

PlayTrial::PlayTrial(const LevelEditor& level, const std::filesystem::path& game)
    : scratch_(std::make_unique<app::ScratchDataDir>("editor-play")) {
    const std::filesystem::path assets = scratch_->path() / "assets";
    std::filesystem::copy(level.assetsDir(), assets, std::filesystem::copy_options::recursive);
    const std::filesystem::path scene =
        assets / std::filesystem::relative(level.SceneFile(), level.assetsDir());
    // Must come after the copy, which would otherwise fail on finding files already there.
    platform::WriteFileAtomically(scene, level.SceneFileText());
    platform::WriteFileAtomically(assets / "Resources" / "Levels.asset", level.CatalogueFileText());
    std::vector<std::string> args = {game.string(),
                                     "--assets",
                                     assets.string(),
                                     "--data-dir",
                                     (scratch_->path() / "data").string(),
                                     "--start-level",
                                     std::to_string(level.level())};
    // These pointers lead into the strings of args, so args must stay unchanged until the spawn
    // returns. The list has to end in a null pointer.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // posix_spawn returns its error code, so errno is not consulted.
    const int error = ::posix_spawn(&pid_, game.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0)
        throw std::runtime_error("cannot start " + game.string() + ": " + std::strerror(error));
}

PlayTrial::~PlayTrial() {
    // A collected child is left alone, as its process id may since belong to another process.
    // Otherwise the wait blocks until the game has gone, and only then is its scratch folder
    // released.
    if (!status_ && pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int ignored = 0;
        ::waitpid(pid_, &ignored, 0);
    }
}

std::optional<int> PlayTrial::Ended() {
    if (status_)
        return status_;
    // waitpid gives a status only once, so it is stored. A game ended by signal 15 reports 128 +
    // 15 = 143.
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_)
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
}

}  // namespace editor
