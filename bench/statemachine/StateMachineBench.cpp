// Cost of Fire on a machine shaped like the game flow (nine states, a guarded trigger, an
// any-state), with the debug log off and on, and the heap allocations each Fire makes.
//
// The program replaces the global operator new and delete with counting versions; each benchmark
// reports "allocs_per_fire", the allocations made inside its timed loop divided by the Fires.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"
#include "statemachine/StateMachine.h"

namespace {

std::size_t gAllocations = 0;

void* CountedAllocate(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment) {
    ++gAllocations;
    const auto align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded == 0 ? align : rounded))
        return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return CountedAllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return CountedAllocateAligned(size, alignment);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

using namespace Tessark::StateMachine;

enum class Flow { Default, AnyState, Loading, Tutorial, Game, Win, Lose, RestartState, StepCompleted };
enum class Cue { Init, Loaded, TutorialCompleted, PlayerDies, EnemiesDied, Win, Restart, NextStepLoaded };

constexpr std::string_view ToString(Flow s) {
    constexpr std::string_view names[] = {"Default", "AnyState", "Loading",      "Tutorial",     "Game",
                                          "Win",     "Lose",     "RestartState", "StepCompleted"};
    return names[static_cast<int>(s)];
}
constexpr std::string_view ToString(Cue t) {
    constexpr std::string_view names[] = {"Init",        "Loaded", "TutorialCompleted", "PlayerDies",
                                          "EnemiesDied", "Win",    "Restart",           "NextStepLoaded"};
    return names[static_cast<int>(t)];
}

// Accepts message lines and throws them away: the cost of formatting without the cost of output.
class DiscardingSink final : public platform::LogSink {
public:
    bool Accepts(platform::LogLevel) const override { return true; }
    void Write(platform::LogLevel, std::string_view line) override { benchmark::DoNotOptimize(line.data()); }
};

class CountingController final : public IStateController {
public:
    void OnEntered(std::shared_ptr<EnterDataBase>) override { ++entered; }
    std::shared_ptr<ExitDataBase> OnExited() override {
        ++exited;
        return nullptr;
    }
    int entered = 0;
    int exited = 0;
};

// The game flow's machine, with a loop back from RestartState so a cycle of triggers repeats.
// With chained set, entering RestartState fires Init and entering Loading fires Loaded, as the game
// does, so one Restart from Game runs three transitions through the fire queue.
struct FlowMachine {
    explicit FlowMachine(bool chained) {
        machine.Configure(Flow::Default).Permit(Cue::Init, Flow::Loading);
        machine.Configure(Flow::AnyState).SetAsAnyState().Permit(Cue::Restart, Flow::RestartState);
        machine.Configure(Flow::Loading)
            .PermitIf(Cue::Loaded, Flow::Tutorial, [this] { return level == 1; })
            .Permit(Cue::Loaded, Flow::Game)
            .OnEnter([this, chained] {
                ++work;
                if (chained)
                    machine.Fire(Cue::Loaded);
            });
        machine.Configure(Flow::Tutorial).Permit(Cue::TutorialCompleted, Flow::Game);
        machine.Configure(Flow::Game, &watcher)
            .Permit(Cue::PlayerDies, Flow::Lose)
            .Permit(Cue::EnemiesDied, Flow::StepCompleted);
        machine.Configure(Flow::Win).Permit(Cue::Restart, Flow::RestartState).OnEnter([this] { ++work; });
        machine.Configure(Flow::Lose).Permit(Cue::Restart, Flow::RestartState).OnEnter([this] { ++work; });
        machine.Configure(Flow::RestartState).Permit(Cue::Init, Flow::Loading).OnEnter([this, chained] {
            ++work;
            if (chained)
                machine.Fire(Cue::Init);
        });
        machine.Configure(Flow::StepCompleted)
            .Permit(Cue::Win, Flow::Win)
            .Permit(Cue::NextStepLoaded, Flow::Game)
            .OnEnter([this] { ++work; });
        machine.Fire(Cue::Init);
    }

    StateMachine<Flow, Cue> machine{Flow::Default};
    CountingController watcher;
    int level = 3;
    int work = 0;
};

// Loading -> Game (guard refuses Tutorial) -> StepCompleted -> Game -> Restart through the
// any-state -> Loading -> Game -> Lose -> RestartState -> Loading.
constexpr Cue kCycle[] = {Cue::Loaded, Cue::EnemiesDied, Cue::NextStepLoaded, Cue::Restart, Cue::Init,
                          Cue::Loaded, Cue::PlayerDies,  Cue::Restart,        Cue::Init};
constexpr std::size_t kCycleLength = sizeof(kCycle) / sizeof(kCycle[0]);

void RunFires(benchmark::State& state, bool chained, const Cue* triggers, std::size_t count) {
    const bool logging = state.range(0) != 0;
    DiscardingSink sink;
    std::unique_ptr<platform::ScopedLogSink> scope;
    if (logging)
        scope = std::make_unique<platform::ScopedLogSink>(sink);
    FlowMachine flow(chained);

    std::size_t next = 0;
    const std::size_t allocationsBefore = gAllocations;
    for (auto _ : state) {
        flow.machine.Fire(triggers[next]);
        next = next + 1 == count ? 0 : next + 1;
    }
    const std::size_t allocations = gAllocations - allocationsBefore;
    benchmark::DoNotOptimize(flow.work);

    const auto fires = static_cast<double>(state.iterations());
    state.counters["allocs_per_fire"] = static_cast<double>(allocations) / fires;
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(logging ? "logging on" : "logging off");
}

// Transitions around the game flow: own transitions, the guard and the any-state.
void BM_FireTransition(benchmark::State& state) {
    RunFires(state, false, kCycle, kCycleLength);
}
BENCHMARK(BM_FireTransition)->ArgName("logging")->Arg(0)->Arg(1);

// A trigger the current state does not accept: the refusal line only.
void BM_FireRefused(benchmark::State& state) {
    static constexpr Cue refused[] = {Cue::TutorialCompleted};
    RunFires(state, false, refused, 1);
}
BENCHMARK(BM_FireRefused)->ArgName("logging")->Arg(0)->Arg(1);

// Restart from Game: three transitions per Fire, two of them fired from entry actions.
void BM_FireChained(benchmark::State& state) {
    static constexpr Cue restart[] = {Cue::Restart};
    RunFires(state, true, restart, 1);
}
BENCHMARK(BM_FireChained)->ArgName("logging")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
