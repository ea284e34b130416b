// The unit's nine-trigger cycle (UnitCycle.h) on a Boost.MSM machine that does the same work as
// ours: the same entry and exit actions, controller calls and exit-data callback (each a counter
// bumped), the notDead guard on every transition the any-state gives, and one dispatch per
// trigger. MSM has no any-state, so its transitions are written out for every state.
//
// MSM's table needs more rows than Boost.MPL allows by default.
#define BOOST_MPL_CFG_NO_PREPROCESSED_HEADERS
#define BOOST_MPL_LIMIT_VECTOR_SIZE 50
#define BOOST_MPL_LIMIT_MAP_SIZE 50

#include <benchmark/benchmark.h>

#include <boost/msm/back/state_machine.hpp>
#include <boost/msm/front/functor_row.hpp>
#include <boost/msm/front/state_machine_def.hpp>

#include "bench/statemachine/UnitCycle.h"
#include "bench/support/CountedAllocations.h"

namespace {

namespace msm = boost::msm;
namespace mpl = boost::mpl;
using msm::front::none;
using msm::front::Row;

struct Init {};
struct TargetFound {};
struct TargetReached {};
struct TargetWentAway {};
struct GodStart {};
struct GodStop {};
struct TargetDie {};
struct Die {};
struct NextStepRequest {};
struct NextStepCompleted {};
struct HostageRequest {};
struct HostageRemove {};

// Each state calls the same work as the unit's own machine does on entry and exit: its actions,
// its controller (told of entry with no entry data, asked for exit data on exit) and, for Idle,
// the exit-data callback after the controller.
struct UnitFront : msm::front::state_machine_def<UnitFront> {
    unit_cycle::UnitWork* work = nullptr;
    bool dead = false;

    struct Default : msm::front::state<> {};
    struct Idle : msm::front::state<> {
        template <class Event, class Machine>
        void on_entry(const Event&, Machine& m) {
            m.work->DropTarget();
            m.work->idle.OnEntered(nullptr);
        }
        template <class Event, class Machine>
        void on_exit(const Event&, Machine& m) {
            const auto exitData = m.work->idle.OnExited();
            m.work->AdoptFoundTarget();
        }
    };
    struct Moving : msm::front::state<> {
        template <class Event, class Machine>
        void on_entry(const Event&, Machine& m) {
            m.work->moving.OnEntered(nullptr);
        }
        template <class Event, class Machine>
        void on_exit(const Event&, Machine& m) {
            const auto exitData = m.work->moving.OnExited();
        }
    };
    struct Attack : msm::front::state<> {
        template <class Event, class Machine>
        void on_entry(const Event&, Machine& m) {
            m.work->attack.OnEntered(nullptr);
        }
        template <class Event, class Machine>
        void on_exit(const Event&, Machine& m) {
            const auto exitData = m.work->attack.OnExited();
        }
    };
    struct Flying : msm::front::state<> {
        template <class Event, class Machine>
        void on_entry(const Event&, Machine& m) {
            m.work->Lift();
        }
        template <class Event, class Machine>
        void on_exit(const Event&, Machine& m) {
            m.work->PutDown();
        }
    };
    struct Death : msm::front::state<> {
        template <class Event, class Machine>
        void on_entry(const Event&, Machine& m) {
            m.work->Die();
            m.dead = true;
        }
    };
    struct NextStepMoving : msm::front::state<> {
        template <class Event, class Machine>
        void on_entry(const Event&, Machine& m) {
            m.work->ClearTarget();
        }
    };
    struct Hostage : msm::front::state<> {
        template <class Event, class Machine>
        void on_entry(const Event&, Machine& m) {
            m.work->hostage.OnEntered(nullptr);
        }
        template <class Event, class Machine>
        void on_exit(const Event&, Machine& m) {
            m.work->ClearHostageFlag();
            const auto exitData = m.work->hostage.OnExited();
        }
    };

    using initial_state = Default;

    struct NotDead {
        template <class Event, class Machine, class Source, class Target>
        bool operator()(const Event&, Machine& m, Source&, Target&) {
            return !m.dead;
        }
    };

    // clang-format off
    struct transition_table : mpl::vector<
        Row<Default,        Init,              Idle,           none, none>,
        Row<Default,        HostageRequest,    Hostage,        none, none>,
        Row<Hostage,        HostageRemove,     Idle,           none, none>,
        Row<NextStepMoving, NextStepCompleted, Idle,           none, none>,
        Row<Idle,           TargetFound,       Moving,         none, none>,
        Row<Moving,         TargetReached,     Attack,         none, none>,
        Row<Attack,         TargetWentAway,    Moving,         none, none>,
        Row<Flying,         GodStop,           Idle,           none, none>,
        // What the any-state gives every state.
        Row<Idle,           TargetDie,         Idle,           none, NotDead>,
        Row<Moving,         TargetDie,         Idle,           none, NotDead>,
        Row<Attack,         TargetDie,         Idle,           none, NotDead>,
        Row<Flying,         TargetDie,         Idle,           none, NotDead>,
        Row<NextStepMoving, TargetDie,         Idle,           none, NotDead>,
        Row<Hostage,        TargetDie,         Idle,           none, NotDead>,
        Row<Idle,           GodStart,          Flying,         none, NotDead>,
        Row<Moving,         GodStart,          Flying,         none, NotDead>,
        Row<Attack,         GodStart,          Flying,         none, NotDead>,
        Row<Flying,         GodStart,          Flying,         none, NotDead>,
        Row<NextStepMoving, GodStart,          Flying,         none, NotDead>,
        Row<Hostage,        GodStart,          Flying,         none, NotDead>,
        Row<Idle,           NextStepRequest,   NextStepMoving, none, NotDead>,
        Row<Moving,         NextStepRequest,   NextStepMoving, none, NotDead>,
        Row<Attack,         NextStepRequest,   NextStepMoving, none, NotDead>,
        Row<Flying,         NextStepRequest,   NextStepMoving, none, NotDead>,
        Row<NextStepMoving, NextStepRequest,   NextStepMoving, none, NotDead>,
        Row<Hostage,        NextStepRequest,   NextStepMoving, none, NotDead>,
        Row<Idle,           Die,               Death,          none, none>,
        Row<Moving,         Die,               Death,          none, none>,
        Row<Attack,         Die,               Death,          none, none>,
        Row<Flying,         Die,               Death,          none, none>,
        Row<NextStepMoving, Die,               Death,          none, none>,
        Row<Hostage,        Die,               Death,          none, none>
    > {};
    // clang-format on

    // A trigger a state does not accept is ignored, as ours ignores it.
    template <class Machine, class Event>
    void no_transition(const Event&, Machine&, int) {}
};

using UnitMachine = msm::back::state_machine<UnitFront>;

// One iteration is the whole cycle of nine triggers; per_fire is the time of one of them.
void BM_UnitCycleMsm(benchmark::State& state) {
    unit_cycle::UnitWork work;
    UnitMachine unit;
    unit.work = &work;
    unit.start();
    unit.process_event(Init{});
    const std::size_t allocationsBefore = bench_support::Allocations();
    for (auto _ : state) {
        unit.process_event(TargetFound{});
        unit.process_event(TargetReached{});
        unit.process_event(TargetWentAway{});
        unit.process_event(TargetReached{});
        unit.process_event(TargetDie{});
        unit.process_event(GodStart{});
        unit.process_event(GodStop{});
        unit.process_event(NextStepRequest{});
        unit.process_event(NextStepCompleted{});
    }
    const std::size_t allocations = bench_support::Allocations() - allocationsBefore;
    benchmark::DoNotOptimize(work.actions);
    const auto fires = static_cast<double>(state.iterations() * unit_cycle::kCycleLength);
    state.counters["per_fire"] =
        benchmark::Counter(fires, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_fire"] = static_cast<double>(allocations) / fires;
    state.SetLabel("Boost.MSM");
}
BENCHMARK(BM_UnitCycleMsm);

}  // namespace
