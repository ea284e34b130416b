// One whole level per iteration, played headless from its start to its result with the pointer
// script that wins it: game seconds simulated per wall-clock second, and frames per second. And
// the level start alone: the scenes read, the navigation meshes made ready, the units woken.
// Run from the repository root (the game reads assets/ and tests/e2e/scripts/ from there).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "game/GameRoot.h"
#include "levels/GameSettings.h"
#include "levels/LevelsSettings.h"
#include "platform/navigation/NavMeshBake.h"
#include "platform/scenes/ParsedScenes.h"
#include "tests/e2e/E2eGame.h"

namespace {

void BM_WholeLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::filesystem::path script = e2e::WinningScript(level);
    double gameSeconds = 0;
    double frames = 0;
    bool allWon = true;
    std::unique_ptr<e2e::E2eGame> session;
    for (auto _ : state) {
        // Making and tearing down the session (data directory, store, resources) is not the level.
        state.PauseTiming();
        session.reset();
        session = std::make_unique<e2e::E2eGame>(level);
        e2e::E2eGame& game = *session;
        state.ResumeTiming();
        GameRoot& root = game.Start();
        const double start = game.Now();
        const long long firstFrame = static_cast<long long>(game.world().clock().frameCount);
        game.UsePointerFile(script);
        const bool ended = game.StepUntil(
            [&] {
                const GameStates now = root.stateMachine->currentState();
                return now == GameStates::Win || now == GameStates::Lose;
            },
            300);
        allWon = allWon && ended && root.stateMachine->currentState() == GameStates::Win;
        gameSeconds += game.Now() - start;
        frames += static_cast<double>(game.world().clock().frameCount - firstFrame);
    }
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    if (!allWon)
        state.SkipWithError("the level was not won by its script");
}

// Level 1 (one step, four units), level 4 (two steps, one march), level 8 (two steps on the
// frost pass), level 20 (the last of the catalogue).
BENCHMARK(BM_WholeLevel)->Arg(1)->Arg(4)->Arg(8)->Arg(20)->Unit(benchmark::kMillisecond);

// From the game's first frame to the level's game root having done its start work (scenes
// loaded, navigation meshes ready, the first step's units woken), on a fresh session each time.
// `cold:1` forgets what earlier starts kept (the meshes, the parsed scenes and files) and starts
// on a fresh data folder, as a run's first level start: the mesh comes from its bake file, every
// scene is read. `cold:0` is a later start in the same process (a restart, the next level), on the
// data folder the earlier starts wrote.
void BM_LevelStart(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool cold = state.range(1) != 0;
    std::unique_ptr<e2e::E2eGame> session;
    // A later start finds the data folder an earlier one wrote (its analytics file, its store);
    // a first start makes it.
    const e2e::TempDataDir runFolder;
    for (auto _ : state) {
        state.PauseTiming();
        session.reset();
        session = std::make_unique<e2e::E2eGame>(level, cold ? nullptr : &runFolder.path());
        if (cold) {
            platform::NavBakeCache::Clear();
            platform::ForgetParsedScenes();
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(&session->Start());
    }
}

// The number of levels in the shipped catalogue, as the game reads it.
int CatalogueSize() {
    e2e::E2eGame game(1);  // a session sets up the settings the catalogue is read from
    return GameSettings::Instance()->LevelsSettings->Count();
}

}  // namespace

// The level start is measured on every level of today's catalogue, so a level added there is
// measured without a change here.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::vector<int64_t> levels;
    for (int level = 1, count = CatalogueSize(); level <= count; ++level)
        levels.push_back(level);
    benchmark::RegisterBenchmark("BM_LevelStart", BM_LevelStart)
        ->ArgNames({"level", "cold"})
        ->ArgsProduct({levels, {1, 0}})
        // A fresh session round each start takes longer than the start itself (several times
        // over on a loaded machine), so a time-bound run would keep forty cases going for
        // minutes; starts vary little, and 20 of them give a steady median.
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
