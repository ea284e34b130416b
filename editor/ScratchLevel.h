#pragma once
// The level being edited, as it stands (saved or not), in a scratch copy of the assets folder:
// the game and the lab's workers read it there as they read a shipped level, and neither the
// level's own files nor the catalogue on disk are touched. The copy goes when this goes.

#include <filesystem>
#include <memory>
#include <string_view>

namespace app {
class ScratchDataDir;
}

namespace editor {

class LevelEditor;

class ScratchLevel {
public:
    // Throws std::runtime_error or platform::FileWriteError when the copy cannot be made.
    ScratchLevel(const LevelEditor& level, std::string_view purpose);
    ~ScratchLevel();
    ScratchLevel(const ScratchLevel&) = delete;
    ScratchLevel& operator=(const ScratchLevel&) = delete;

    // The copy's assets folder, with the edited level at its place in the catalogue.
    const std::filesystem::path& assets() const { return assets_; }
    // A folder beside it for anything else of the same use (a data folder, a lab's output).
    std::filesystem::path Beside(std::string_view name) const;

private:
    std::unique_ptr<app::ScratchDataDir> scratch_;
    std::filesystem::path assets_;
};

}  // namespace editor
