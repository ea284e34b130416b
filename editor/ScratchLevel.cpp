/*
 * Copies the assets folder to a scratch folder, then writes the edited scene and catalogue over
 * their copies at the same relative paths. The copy has to come first, since it does not overwrite
 * files that exist.
 */
#include "editor/ScratchLevel.h"

#include "app/ScratchDataDir.h"
#include "editor/LevelEditor.h"
#include "platform/files/AtomicFile.h"

namespace editor {

ScratchLevel::ScratchLevel(const LevelEditor& level, std::string_view purpose)
    : scratch_(std::make_unique<app::ScratchDataDir>(purpose)), assets_(scratch_->path() / "assets") {
    std::filesystem::copy(level.assetsDir(), assets_, std::filesystem::copy_options::recursive);
    platform::WriteFileAtomically(assets_ / std::filesystem::relative(level.SceneFile(), level.assetsDir()),
                                  level.SceneFileText());
    platform::WriteFileAtomically(
        assets_ / std::filesystem::relative(level.CatalogueFile(), level.assetsDir()),
        level.CatalogueFileText());
}

ScratchLevel::~ScratchLevel() = default;

// Only builds the path; creating the folder is left to the caller.
std::filesystem::path ScratchLevel::Beside(std::string_view name) const {
    return scratch_->path() / name;
}

}  // namespace editor
