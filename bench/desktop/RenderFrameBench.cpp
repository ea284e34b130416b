// Frame time of drawing a level in an offscreen window while its fight is on (all units of the
// step on the field, bullets and effects as they come), without pacing. Each iteration draws
// one frame; the simulation step is timed apart. Level 8 is drawn with the battle's feedback
// (flashes, numbers, rings, markers) as the game shows it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameSession.h"
#include "effects/BattleFeedback.h"
#include "game/GameRoot.h"
#include "levels/PlayerData.h"
#include "platform/backends/desktop/DesktopError.h"
#include "platform/backends/desktop/DesktopRunner.h"

namespace {

struct Level1 {
    Level1() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        dir = std::filesystem::temp_directory_path() / "skyhand-render-bench";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        app::SessionOptions options;
        options.dataDir = dir;
        session = std::make_unique<app::GameSession>(options);
        platform::desktop::DesktopConfig config;
        config.paceToWallClock = false;
        desktop.Open(config);
        desktop.Attach(session->world());
        session->Start();
        Step(5);
        GameRoot::Instance()->Fire(GameTriggers::TutorialCompleted);  // the battle is on
        Step(60);                                                     // the sides have met
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            session->world().Step();
            desktop.Render(session->world());
        }
    }
    std::filesystem::path dir;
    std::unique_ptr<app::GameSession> session;
    platform::desktop::DesktopRunner desktop;
};

void BM_RenderLevel1Fight(benchmark::State& state) {
    std::unique_ptr<Level1> level;
    try {
        level = std::make_unique<Level1>();
    } catch (const platform::desktop::DesktopError& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state)
        level->desktop.Render(level->session->world());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderLevel1Fight)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Level 8's first step with its feedback on, the frames of its fight drawn again and again:
// every iteration steps the game one frame (timed apart: the simulation is not what is
// measured) and draws it, so hits, numbers and deaths come and go as in play.
struct Level8 {
    Level8() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        dir = std::filesystem::temp_directory_path() / "skyhand-render-bench-8";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        app::SessionOptions options;
        options.dataDir = dir;
        session = std::make_unique<app::GameSession>(options);
        PlayerData::Instance().SetCurrentLevel(8);
        platform::desktop::DesktopConfig config;
        config.paceToWallClock = false;
        desktop.Open(config);
        desktop.Attach(session->world());
        feedback = std::make_unique<effects::BattleFeedback>(session->world());
        session->Start();
        for (int i = 0; i < 150; ++i) {  // the sides have met
            session->world().Step();
            desktop.Render(session->world());
        }
    }
    std::filesystem::path dir;
    std::unique_ptr<app::GameSession> session;
    platform::desktop::DesktopRunner desktop;
    std::unique_ptr<effects::BattleFeedback> feedback;
};

void BM_RenderLevel8FightWithFeedback(benchmark::State& state) {
    std::unique_ptr<Level8> level;
    try {
        level = std::make_unique<Level8>();
    } catch (const platform::desktop::DesktopError& e) {
        state.SkipWithError(e.what());
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (++frames % 600 == 0) {
            level.reset();                       // one window at a time
            level = std::make_unique<Level8>();  // the fight again, not the quiet after it
        }
        level->session->world().Step();
        state.ResumeTiming();
        level->desktop.Render(level->session->world());
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderLevel8FightWithFeedback)->Unit(benchmark::kMillisecond)->MinTime(4.0);

}  // namespace

BENCHMARK_MAIN();
