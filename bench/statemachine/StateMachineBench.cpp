// Cost of Fire on a machine shaped like the game flow (nine states, a guarded trigger, an
// any-state), with the debug log off and on, and the heap allocations each Fire makes.
//
// The program replaces the global operator new and delete with counting versions; each benchmark
// reports "allocs_per_fire", the allocations made inside its timed loop divided by the Fires.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "bench/statemachine/UnitCycle.h"
#include "bench/support/CountedAllocations.h"
#include "platform/log/Log.h"
#include "statemachine/StateMachine.h"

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
    const std::size_t allocationsBefore = bench_support::Allocations();
    for (auto _ : state) {
        flow.machine.Fire(triggers[next]);
        next = next + 1 == count ? 0 : next + 1;
    }
    const std::size_t allocations = bench_support::Allocations() - allocationsBefore;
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

// The unit's behaviour machine, configured as a unit configures its own: bound member actions,
// controllers on Idle, Moving, Attack and Hostage, the notDead guard on the any-state.
class CycleUnit {
public:
    using State = unit_cycle::State;
    using Trigger = unit_cycle::Trigger;

    CycleUnit() {
        unit_cycle::UnitWork* w = &work;
        const auto notDead = [this] { return machine.currentState() != State::Death; };
        machine.Configure(State::Default)
            .Permit(Trigger::HostageRequest, State::Hostage)
            .Permit(Trigger::Init, State::Idle);
        machine.Configure(State::AnyState)
            .SetAsAnyState()
            .PermitIf(Trigger::TargetDie, State::Idle, notDead)
            .PermitIf(Trigger::GodStart, State::Flying, notDead)
            .PermitIf(Trigger::NextStepRequest, State::NextStepMoving, notDead)
            .Permit(Trigger::Die, State::Death);
        machine.Configure(State::Hostage, &work.hostage)
            .OnExit(Action::Bind(w, &unit_cycle::UnitWork::ClearHostageFlag))
            .Permit(Trigger::HostageRemove, State::Idle);
        machine.Configure(State::NextStepMoving)
            .OnEnter(Action::Bind(w, &unit_cycle::UnitWork::ClearTarget))
            .Permit(Trigger::NextStepCompleted, State::Idle);
        machine.Configure(State::Idle, &work.idle)
            .OnEnter(Action::Bind(w, &unit_cycle::UnitWork::DropTarget))
            .OnExitData([w](auto&) { w->AdoptFoundTarget(); })
            .Permit(Trigger::TargetFound, State::Moving);
        machine.Configure(State::Moving, &work.moving).Permit(Trigger::TargetReached, State::Attack);
        machine.Configure(State::Attack, &work.attack).Permit(Trigger::TargetWentAway, State::Moving);
        machine.Configure(State::Flying)
            .OnEnter(Action::Bind(w, &unit_cycle::UnitWork::Lift))
            .OnExit(Action::Bind(w, &unit_cycle::UnitWork::PutDown))
            .Permit(Trigger::GodStop, State::Idle);
        machine.Configure(State::Death).OnEnter(Action::Bind(w, &unit_cycle::UnitWork::Die));
        machine.Fire(Trigger::Init);
    }

    unit_cycle::UnitWork work;
    StateMachine<State, Trigger> machine{State::Default};
};

// One iteration is the whole cycle of nine triggers; per_fire is the time of one of them.
void BM_UnitCycle(benchmark::State& state) {
    CycleUnit unit;
    const std::size_t allocationsBefore = bench_support::Allocations();
    for (auto _ : state) {
        for (const unit_cycle::Trigger trigger : unit_cycle::kCycle)
            unit.machine.Fire(trigger);
    }
    const std::size_t allocations = bench_support::Allocations() - allocationsBefore;
    benchmark::DoNotOptimize(unit.work.actions);
    const auto fires = static_cast<double>(state.iterations() * unit_cycle::kCycleLength);
    state.counters["per_fire"] =
        benchmark::Counter(fires, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_fire"] = static_cast<double>(allocations) / fires;
    state.SetLabel("ours");
}
BENCHMARK(BM_UnitCycle);

}  // namespace

BENCHMARK_MAIN();
