/*
 * Plays the edited level as a game session of its own inside the editor's window. The constructor
 * sets up the scratch level, builds the session on it, attaches its world and starts play; Frame
 * advances the game and then lets the watch read it; the destructor gives the window back. Once
 * there is an outcome Frame does nothing more, so the owner has to look at it and destroy the
 * trial.
 */
#include "editor/WindowTrial.h"

#include "app/GameSession.h"
#include "app/WindowedPlay.h"
#include "editor/LevelEditor.h"
#include "editor/ScratchLevel.h"
#include "levels/PlayerData.h"
#include "platform/backends/desktop/DesktopRunner.h"
#include "platform/core/World.h"
#include "platform/physics/Layers.h"
#include "platform/resources/Resources.h"

namespace editor {

WindowTrial::WindowTrial(const LevelEditor& level, platform::desktop::DesktopRunner& desktop)
    : scratch_(std::make_unique<ScratchLevel>(level, "editor-play")),
      desktop_(desktop),
      editorAssets_(level.assetsDir()) {
    app::SessionOptions options;
    options.dataDir = scratch_->Beside("data");
    options.assetsDir = scratch_->assets();
    std::filesystem::create_directories(*options.dataDir);
    game_ = std::make_unique<app::GameSession>(options);
    PlayerData::Instance().SetCurrentLevel(level.level());
    desktop_.Attach(game_->world());
    // A constructor that throws gets no destructor call, so the world must be detached by hand
    // here.
    try {
        play_ = std::make_unique<app::WindowedPlay>(*game_, desktop_, true);
    } catch (...) {
        desktop_.Detach(game_->world());
        throw;
    }
    desktop_.SetHandCursor(true);
    desktop_.SetQuitChoice([this] { Stop(); });
    play_->Start();
}

WindowTrial::~WindowTrial() {
    // The quit choice holds this object's address, so it is cleared before anything is torn down.
    desktop_.SetQuitChoice(nullptr);
    desktop_.SetHandCursor(false);
    desktop_.pauseMenu().Close();
    desktop_.errorPanel().Close();
    desktop_.Detach(game_->world());
    // The play was built on a reference to the game, so it goes first.
    play_.reset();
    game_.reset();
    // The game pointed the process's resources and layers at the copy, which goes now.
    platform::physics::LoadCurrentLayers(editorAssets_ / "layers.json");
    platform::Resources::SetRoot(platform::AssetRoot(editorAssets_));
}

platform::World& WindowTrial::world() {
    return game_->world();
}

void WindowTrial::Frame() {
    if (watch_.outcome())
        return;
    play_->Frame();
    watch_.AfterFrame(game_->world());
}

void WindowTrial::Stop() {
    watch_.Stop(game_->world());
}

}  // namespace editor
