#pragma once
// A try of the level being edited, in the game itself: the edited level (saved or not) is written
// into a scratch copy of the assets, and the game is started on it in a process of its own with a
// scratch data folder, so neither the shipped files nor the player's progress are touched. The
// editor goes on drawing while the game runs and asks each frame whether it has ended.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace app {
class ScratchDataDir;
}

namespace editor {

class LevelEditor;

class PlayTrial {
public:
    // Starts the game at the edited level. Throws std::runtime_error when it cannot be started.
    PlayTrial(const LevelEditor& level, const std::filesystem::path& game);
    ~PlayTrial();
    PlayTrial(const PlayTrial&) = delete;
    PlayTrial& operator=(const PlayTrial&) = delete;

    // The game's exit status once it has ended; none while it runs.
    std::optional<int> Ended();

private:
    std::unique_ptr<app::ScratchDataDir> scratch_;
    int pid_ = -1;
    std::optional<int> status_;
};

}  // namespace editor
