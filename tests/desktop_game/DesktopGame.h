#pragma once
// The real game in a hidden window for the tests of this folder: a game session on a scratch
// data directory of its own (each case runs in a process of its own, side by side with the
// others), the desktop runner opened offscreen and attached to the session's world. The caller
// sets what it needs (a pointer of its own, say) and starts the session.
//
//     if (const std::optional<std::string> why = game.Open("feedback", 2)) GTEST_SKIP() << *why;

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "app/GameSession.h"
#include "levels/PlayerData.h"
#include "platform/backends/desktop/DesktopError.h"
#include "platform/backends/desktop/DesktopRunner.h"

namespace desktop_game_test {

struct DesktopGame {
    std::filesystem::path dir;
    std::unique_ptr<app::GameSession> session;
    platform::desktop::DesktopRunner desktop;

    // Opens on `level` (0: the level the fresh data directory starts on). The reason when this
    // machine has no OpenGL 3.3 context, for the caller to skip.
    std::optional<std::string> Open(const std::string& purpose, int level = 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        dir = std::filesystem::temp_directory_path() /
              ("skyhand-" + purpose + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        app::SessionOptions options;
        options.dataDir = dir;
        session = std::make_unique<app::GameSession>(options);
        if (level > 0)
            PlayerData::Instance().SetCurrentLevel(level);
        platform::desktop::DesktopConfig config;
        config.paceToWallClock = false;
        try {
            desktop.Open(config);
        } catch (const platform::desktop::DesktopError& e) {
            return std::string("no OpenGL 3.3 context here: ") + e.what();
        }
        desktop.Attach(session->world());
        return std::nullopt;
    }
    void Close() {
        desktop.Close();
        session.reset();
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }
    platform::World& world() { return session->world(); }
};

}  // namespace desktop_game_test
