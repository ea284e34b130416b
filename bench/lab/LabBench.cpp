// Lab attempts per second. BM_AttemptOneCore plays attempts one after another in this process
// (one core, no worker processes); BM_LabWorkers hands a fixed batch of attempts to N worker
// processes of the skyhand binary, as `skyhand lab --jobs N` does, so N = the processor count is
// the whole machine's rate. The batch is every shipped level with the random and greedy models,
// seeds 1 to N + 2.
// Run from the repository root.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/AssetsLocation.h"
#include "app/ScratchDataDir.h"
#include "lab/Attempt.h"
#include "lab/LevelMap.h"
#include "lab/WorkerPool.h"

namespace {

namespace fs = std::filesystem;

int Levels() {
    static const int levels =
        lab::CatalogueSize(app::FindAssets(""), app::ScratchDataDir("lab-bench-catalogue").path());
    return levels;
}

std::vector<lab::AttemptSpec> Batch(int seeds) {
    std::vector<lab::AttemptSpec> batch;
    for (int level = 1; level <= Levels(); ++level) {
        for (const char* player : {"random", "greedy"}) {
            for (int seed = 1; seed <= seeds; ++seed)
                batch.push_back({level, player, static_cast<std::uint64_t>(seed)});
        }
    }
    return batch;
}

void BM_AttemptOneCore(benchmark::State& state) {
    const std::vector<lab::AttemptSpec> batch = Batch(1);
    lab::AttemptLimits limits;
    limits.assetsDir = app::FindAssets("");
    std::size_t next = 0;
    double gameSeconds = 0;
    const app::ScratchDataDir scratch("lab-bench-data");
    for (auto _ : state) {
        const lab::AttemptResult result =
            lab::RunAttempt(batch[next++ % batch.size()], limits, scratch.path());
        gameSeconds += result.time;
        benchmark::DoNotOptimize(result.frames);
    }
    state.counters["attempts_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["game_s_per_attempt"] = gameSeconds / double(state.iterations());
}

void BM_LabWorkers(benchmark::State& state) {
    // Enough attempts that the longest ones do not leave most workers idle at the end.
    const std::vector<lab::AttemptSpec> batch = Batch(2 + static_cast<int>(state.range(0)));
    std::vector<std::string> jobs;
    for (const lab::AttemptSpec& s : batch)
        jobs.push_back(std::to_string(s.level) + "\t" + std::to_string(s.seed) + "\t" + s.player);
    lab::WorkerPoolOptions pool;
    pool.program = SKYHAND_BINARY;
    pool.workers = static_cast<int>(state.range(0));
    const app::ScratchDataDir outDir("lab-bench-out");
    const fs::path& out = outDir.path();
    pool.arguments = {"lab", "--worker", "--recordings", "none", "--out", out.string()};
    pool.logDir = out / "logs";
    std::size_t attempts = 0;
    for (auto _ : state) {
        const auto answers = lab::RunJobs(jobs, pool, [](std::size_t) {});
        attempts += answers.size();
    }
    state.counters["attempts_per_s"] = benchmark::Counter(double(attempts), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_AttemptOneCore)->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK(BM_LabWorkers)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
