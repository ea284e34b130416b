#include "editor/WindowTrial.h"

#include <cstdio>

#include "app/GameSession.h"
#include "app/WindowedPlay.h"
#include "editor/LevelEditor.h"
#include "editor/ScratchLevel.h"
#include "game/GameRoot.h"
#include "lab/UnitFacts.h"
#include "levels/PlayerData.h"
#include "platform/backends/desktop/DesktopRunner.h"
#include "platform/core/World.h"
#include "platform/physics/Layers.h"
#include "platform/resources/Resources.h"

namespace editor {

std::string TrialOutcome::Describe() const {
    char text[96];
    if (result == "stopped")
        std::snprintf(text, sizeof text, "stopped after %.1f s, %d heroes left", seconds, heroesLeft);
    else
        std::snprintf(text, sizeof text, "%s in %.1f s, %d %s left", result.c_str(), seconds, heroesLeft,
                      heroesLeft == 1 ? "hero" : "heroes");
    return text;
}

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
    desktop_.SetQuitChoice(nullptr);
    desktop_.SetHandCursor(false);
    desktop_.pauseMenu().Close();
    desktop_.errorPanel().Close();
    desktop_.Detach(game_->world());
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
    if (outcome_)
        return;
    play_->Frame();
    Watch();
}

void WindowTrial::Stop() {
    if (outcome_)
        return;
    if (result_) {
        outcome_ = result_;
        return;
    }
    const auto [heroes, enemies] = lab::Census(game_->world().FindObjectsOfType<Character>(true));
    outcome_ = TrialOutcome{"stopped", now_, heroes};
}

// The level's result once its game root shows one; the try ends when the game moves on from it
// (the result window's button reloads the level or starts the next).
void WindowTrial::Watch() {
    platform::World& world = game_->world();
    GameRoot* root = world.FindFirstObjectOfType<GameRoot>();
    const bool live = root != nullptr && root->stateMachine;
    if (result_) {
        const bool shown = live && (root->stateMachine->currentState() == GameStates::Win ||
                                    root->stateMachine->currentState() == GameStates::Lose);
        if (!shown)
            outcome_ = result_;
        return;
    }
    if (!live)
        return;
    if (!levelStart_)
        levelStart_ = world.clock().time;
    now_ = world.clock().time - *levelStart_;
    const GameStates state = root->stateMachine->currentState();
    if (state == GameStates::Win || state == GameStates::Lose) {
        const auto [heroes, enemies] = lab::Census(world.FindObjectsOfType<Character>(true));
        result_ = TrialOutcome{state == GameStates::Win ? "won" : "lost", now_, heroes};
    }
}

}  // namespace editor
