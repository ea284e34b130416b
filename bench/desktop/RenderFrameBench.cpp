// Frame time of drawing level 1 in an offscreen window while its fight is on (all units of the
// step on the field, bullets and effects as they come), without pacing. Each iteration draws
// one frame; the simulation step is timed apart.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameSession.h"
#include "game/GameRoot.h"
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

}  // namespace

BENCHMARK_MAIN();
