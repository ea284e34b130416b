// Transitions, guards, the any-state, the fire queue, the debug lines and the data handed between
// states.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestMachine.h"
#include "platform/log/CaptureLogSink.h"

namespace sm_test {
namespace {

using S = GameStates;
using T = GameTriggers;
using Tessark::StateMachine::EnterDataBase;
using Tessark::StateMachine::ExitDataBase;
using testing::ElementsAre;
using testing::IsEmpty;

// The journal takes the work of states and controllers, the log takes the machine's own lines.
// Tests clear them after the set-up transitions so that the expectations cover just the trigger
// under test.
class StateMachineTest : public testing::Test {
protected:
    // Every piece of work a state can do, each writing "<what> <state>" into the journal.
    Machine::Configuration& ConfigureRecorded(Machine& machine, S state,
                                              Tessark::StateMachine::IStateController* controller = nullptr) {
        // Copied into each callback, because the callbacks run long after this function has
        // returned.
        const std::string name(ToString(state));
        return machine.Configure(state, controller)
            .OnEnter([this, name] { journal.push_back("enter " + name); })
            .OnExit([this, name] { journal.push_back("exit " + name); })
            .OnGetStateData([this, name](GameTransition&) {
                journal.push_back("state data " + name);
                // A null pointer stands for no entry data; most tests check that the callback ran,
                // not what it handed over.
                return std::shared_ptr<EnterDataBase>();
            })
            .OnExitData([this, name](GameTransition&) { journal.push_back("exit data " + name); });
    }

    std::vector<std::string> journal;
    platform::CaptureLogSink log;
    // Must come after the log, so that it is destroyed before the sink it refers to.
    platform::ScopedLogSink logScope{log};
};

TEST_F(StateMachineTest, InitialStateIsNeverEnteredAndLeavingItRunsNoWorkOfIt) {
    RecordingController defaultController("default", journal);
    Machine machine(S::Default);
    // Default gets recording callbacks and a controller, so that work wrongly run on leaving it
    // would appear in the journal.
    ConfigureRecorded(machine, S::Default, &defaultController).Permit(T::Init, S::Loading);
    ConfigureRecorded(machine, S::Loading);

    EXPECT_THAT(journal, IsEmpty());
    EXPECT_FALSE(machine.currentStateRepresentation().IsActive());

    machine.Fire(T::Init);

    // No exit line and nothing from Default's controller: leaving a state that was never entered
    // skips its exit actions, exit data and OnExited.
    EXPECT_THAT(journal, ElementsAre("enter Loading", "state data Loading"));
    EXPECT_EQ(machine.currentState(), S::Loading);
    EXPECT_FALSE(machine.GetStateRepresentation(S::Default).IsActive());
    EXPECT_TRUE(machine.GetStateRepresentation(S::Loading).IsActive());
}

TEST_F(StateMachineTest, FirstPassingGuardWinsAndLaterGuardsAreNotAsked) {
    struct Case {
        bool tutorialGuard;
        S expected;
        int secondGuardCalls;
    };
    // With true the first guard passes, so the machine goes to Tutorial after 0 calls of the
    // second. With false it goes on to the second guard, giving Game and 1 call.
    for (const Case c : {Case{true, S::Tutorial, 0}, Case{false, S::Game, 1}}) {
        SCOPED_TRACE(c.tutorialGuard);
        int secondGuardCalls = 0;
        Machine machine(S::Loading);
        machine.Configure(S::Loading)
            .PermitIf(T::Loaded, S::Tutorial, [&] { return c.tutorialGuard; })
            .PermitIf(T::Loaded, S::Game, [&] {
                ++secondGuardCalls;
                return true;
            });
        machine.Configure(S::Tutorial);
        machine.Configure(S::Game);

        machine.Fire(T::Loaded);

        EXPECT_EQ(machine.currentState(), c.expected);
        EXPECT_EQ(secondGuardCalls, c.secondGuardCalls);
    }
}

TEST_F(StateMachineTest, RefusingGuardsStopTheTriggerEvenWhenTheAnyStatePermitsIt) {
    Machine machine(S::Loading);
    ConfigureRecorded(machine, S::Loading).Permit(T::Init, S::Game);
    // The state's own refused entry for Restart is the final answer; the any-state is consulted
    // when the state has no entry for the trigger.
    ConfigureRecorded(machine, S::Game).PermitIf(T::Restart, S::Win, [] { return false; });
    machine.Configure(S::AnyState).SetAsAnyState().Permit(T::Restart, S::RestartState);
    ConfigureRecorded(machine, S::RestartState);
    ConfigureRecorded(machine, S::Win);
    machine.Fire(T::Init);
    journal.clear();
    log.Clear();

    machine.Fire(T::Restart);

    EXPECT_EQ(machine.currentState(), S::Game);
    EXPECT_THAT(journal, IsEmpty());
    // A refusing guard is silent, unlike a trigger with no entry at all, which writes a line.
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(StateMachineTest, AnyStateTransitionLeavesEveryStateWithThatStateAsSource) {
    // Default is the start state and is never entered in this test; the other four are entered
    // through Init first.
    for (const S from : {S::Default, S::Loading, S::Game, S::Win, S::StepCompleted}) {
        SCOPED_TRACE(ToString(from));
        journal.clear();
        Machine machine(S::Default);
        // Enter the state first, so that leaving it does real exit work.
        ConfigureRecorded(machine, S::Default).Permit(T::Init, from);
        // Configuring Default a second time would add its recording callbacks again to the same
        // configuration.
        if (from != S::Default)
            ConfigureRecorded(machine, from);
        ConfigureRecorded(machine, S::AnyState).SetAsAnyState().Permit(T::Restart, S::RestartState);
        // Starts as a value that is not among the tested sources, so a callback that did not run
        // fails the comparison.
        S seenSource = S::AnyState;
        machine.Configure(S::RestartState).OnGetStateData([&](GameTransition& transition) {
            seenSource = transition.source();
            return std::shared_ptr<EnterDataBase>();
        });
        if (from != S::Default)
            machine.Fire(T::Init);
        // Drops the lines from entering the state, leaving room for those of leaving it.
        journal.clear();

        machine.Fire(T::Restart);

        EXPECT_EQ(machine.currentState(), S::RestartState);
        EXPECT_EQ(seenSource, from);
        const std::string name(ToString(from));
        // The any-state's own record is neither left nor entered.
        if (from == S::Default) {
            EXPECT_THAT(journal, IsEmpty());
        } else {
            // The exit work is that of the state actually left. "exit AnyState" would appear here
            // if the any-state's record were treated as the source.
            EXPECT_THAT(journal, ElementsAre("exit " + name, "exit data " + name));
        }
        EXPECT_FALSE(machine.GetStateRepresentation(S::AnyState).IsActive());
    }
}

TEST_F(StateMachineTest, TriggerNotAcceptedWritesExactlyOneLineAndChangesNothing) {
    Machine machine(S::Loading);
    ConfigureRecorded(machine, S::Loading).Permit(T::Loaded, S::Game);
    ConfigureRecorded(machine, S::Game)
        .Permit(T::PlayerDies, S::Lose)
        .Permit(T::EnemiesDied, S::StepCompleted);
    machine.Configure(S::AnyState).SetAsAnyState().Permit(T::Restart, S::RestartState);
    ConfigureRecorded(machine, S::Win);
    machine.Fire(T::Loaded);
    journal.clear();
    log.Clear();

    // Neither Game nor the any-state has an entry for Win. That a state named Win is configured
    // makes no difference, since triggers and states are separate.
    machine.Fire(T::Win);

    // The line names the trigger and the current state, not the any-state that was tried after it.
    EXPECT_THAT(log.Lines(), ElementsAre("'Win' trigger is not configured for 'Game' state."));
    EXPECT_EQ(machine.currentState(), S::Game);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(StateMachineTest, SelfTransitionRunsNoWorkButLogsTheCurrentState) {
    RecordingController gameController("game", journal);
    Machine machine(S::Loading);
    ConfigureRecorded(machine, S::Loading).Permit(T::Loaded, S::Game);
    ConfigureRecorded(machine, S::Game, &gameController).Permit(T::EnemiesDied, S::Game);
    // Makes Game active first. From a state never entered, the self-transition would be a first
    // entry and would run entry work.
    machine.Fire(T::Loaded);
    journal.clear();
    log.Clear();

    machine.Fire(T::EnemiesDied);

    // The journal also takes the controller's calls, so this shows that neither the callbacks nor
    // the controller were run.
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_THAT(log.Lines(), ElementsAre("CURRENT STATE Game"));
    EXPECT_TRUE(machine.currentStateRepresentation().IsActive());
}

// The initial state has never been entered, so a transition from it into itself is its first
// entry: the exit is skipped, the entry work runs once, and only then does it become active.
TEST_F(StateMachineTest, SelfTransitionOfTheNeverEnteredInitialStateEntersIt) {
    RecordingController defaultController("default", journal);
    Machine machine(S::Default);
    ConfigureRecorded(machine, S::Default, &defaultController).Permit(T::Restart, S::Default);

    machine.Fire(T::Restart);

    // OnEntered of the controller comes last, after the entry action and the entry data.
    EXPECT_THAT(journal, ElementsAre("enter Default", "state data Default", "default.OnEntered"));
    EXPECT_THAT(log.Lines(), ElementsAre("CURRENT STATE Default"));
    EXPECT_TRUE(machine.currentStateRepresentation().IsActive());

    journal.clear();
    // Default is active by now, so the same trigger is an ordinary self-transition and runs no
    // work.
    machine.Fire(T::Restart);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(StateMachineTest, TriggerFiredDuringTransitionIsProcessedAfterItBeforeFireReturns) {
    Machine machine(S::Loading);
    machine.Configure(S::Loading).Permit(T::Loaded, S::Game);
    machine.Configure(S::Game)
        .Permit(T::EnemiesDied, S::StepCompleted)
        .OnEnter([&] {
            // Written to the same sink as the machine's own lines, so one list shows the order of
            // both.
            platform::Log::Message("enter Game");
            machine.Fire(T::EnemiesDied);
            // Only queued: the transition into Game is still under way.
            platform::Log::Message("queued while in " + std::string(ToString(machine.currentState())));
        })
        .OnExit([] { platform::Log::Message("exit Game"); });
    machine.Configure(S::StepCompleted).OnEnter([] { platform::Log::Message("enter StepCompleted"); });

    machine.Fire(T::Loaded);

    // "CURRENT STATE Game" stands before "exit Game", so the first transition ends completely
    // before the queued one begins. Inside Game's entry action the current state still reads
    // Loading.
    EXPECT_THAT(log.Lines(), ElementsAre("enter Game", "queued while in Loading", "CURRENT STATE Game",
                                         "exit Game", "enter StepCompleted", "CURRENT STATE StepCompleted"));
    EXPECT_EQ(machine.currentState(), S::StepCompleted);
}

// A burst of queued triggers larger than the queue's first capacity, starting part-way round it.
TEST_F(StateMachineTest, ManyQueuedTriggersRunInTheOrderFired) {
    Tessark::StateMachine::StateMachine<int, int> machine(0);
    // The reference is used in the loop while further states are being configured, so it must stay
    // valid across later Configure calls.
    auto& any = machine.Configure(99).SetAsAnyState();
    // Trigger n leads to state n from wherever the machine is, so the sequence of states shows the
    // order of the triggers. State 0 is the start and gets no trigger.
    for (int state = 0; state <= 30; ++state) {
        machine.Configure(state);
        if (state > 0)
            any.Permit(state, state);
    }
    // Six triggers through the queue first, so the burst starts part-way round it.
    machine.Configure(3).OnEnter([&] {
        for (int trigger = 4; trigger <= 9; ++trigger)
            machine.Fire(trigger);
    });
    // Entering 10 queues the 20 triggers 11 to 30 at once, while that transition is still under
    // way.
    machine.Configure(10).OnEnter([&] {
        for (int trigger = 11; trigger <= 30; ++trigger)
            machine.Fire(trigger);
    });
    for (int trigger = 1; trigger <= 3; ++trigger)
        machine.Fire(trigger);
    // Fired directly are 1 to 3; entering 3 adds 4 to 9, which run before that Fire returns. The
    // test stops here if the set-up went wrong.
    ASSERT_EQ(machine.currentState(), 9);
    log.Clear();

    machine.Fire(10);

    // One line for each state from 10 to 30, 21 in all; a lost, doubled or misplaced trigger
    // changes the list.
    std::vector<std::string> expected;
    for (int state = 10; state <= 30; ++state)
        expected.push_back("CURRENT STATE " + std::to_string(state));
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_EQ(machine.currentState(), 30);
}

// States and triggers are found by value whatever their kind: small numbers, negative and large
// ones, and text.
TEST_F(StateMachineTest, StatesAndTriggersOfAnyValueAreFound) {
    Tessark::StateMachine::StateMachine<int, int> numbers(-5);
    numbers.Configure(1000).SetAsAnyState().Permit(-7, 0);
    numbers.Configure(-5).Permit(70000, 63).Permit(64, -5);
    // The value 0 is a trigger here and a state below; the two do not mix. 1 << 30 is 1073741824,
    // the number in the expected log.
    numbers.Configure(63).Permit(0, 1 << 30);
    numbers.Configure(1 << 30);
    numbers.Configure(0).Permit(2, -5);

    // Walks -5, -5, 63, 1 << 30, then stays there on the refused 5, goes to 0 by the any-state's
    // -7 and returns to -5 by 2.
    numbers.Fire(64);  // into itself
    numbers.Fire(70000);
    numbers.Fire(0);
    numbers.Fire(5);  // refused
    numbers.Fire(-7);
    numbers.Fire(2);
    EXPECT_EQ(numbers.currentState(), -5);
    // The current state's own triggers in the order permitted, not sorted by value, followed by
    // the any-state's.
    EXPECT_THAT(numbers.permittedTriggers(), ElementsAre(70000, 64, -7));

    Tessark::StateMachine::StateMachine<std::string, std::string> words("idle");
    words.Configure("any").SetAsAnyState().Permit("die", "dead");
    words.Configure("idle").Permit("found", "moving");
    words.Configure("moving");
    words.Configure("dead");
    words.Fire("found");
    words.Fire("die");
    EXPECT_EQ(words.currentState(), "dead");

    // Both machines write to the same log, so the lines of the text machine follow those of the
    // number machine.
    EXPECT_THAT(log.Lines(),
                ElementsAre("CURRENT STATE -5", "CURRENT STATE 63", "CURRENT STATE 1073741824",
                            "'5' trigger is not configured for '1073741824' state.", "CURRENT STATE 0",
                            "CURRENT STATE -5", "CURRENT STATE moving", "CURRENT STATE dead"));
}

TEST_F(StateMachineTest, ConfiguringTwiceReturnsTheSameConfigurationAndKeepsTheFirstController) {
    RecordingController first("first", journal);
    RecordingController second("second", journal);
    Machine machine(S::Loading);
    machine.Configure(S::Loading).Permit(T::Loaded, S::Game);

    auto& configuration = machine.Configure(S::Game, &first);
    // Addresses are compared, so this proves the same object, not merely an equal one.
    EXPECT_EQ(&machine.Configure(S::Game, &second), &configuration);
    machine.Fire(T::Loaded);

    // The second controller is ignored without an error; had it replaced the first, the entry
    // would read "second.OnEntered".
    EXPECT_THAT(journal, ElementsAre("first.OnEntered"));
}

TEST_F(StateMachineTest, TextFormListsOwnTriggersThenTheAnyStatesNotYetListed) {
    struct Case {
        S state;
        const char* expected;
    };
    // Game lacks Restart and gets it from the any-state at the end. Win permits Restart itself,
    // and the any-state's Restart is not listed a second time.
    for (const Case c :
         {Case{S::Game, "Current state: Game | Permitted triggers: PlayerDies, EnemiesDied, Restart, "},
          Case{S::Win, "Current state: Win | Permitted triggers: Restart, "}}) {
        Machine machine(c.state);
        machine.Configure(S::Game).Permit(T::PlayerDies, S::Lose).Permit(T::EnemiesDied, S::StepCompleted);
        machine.Configure(S::Win).Permit(T::Restart, S::RestartState);
        machine.Configure(S::AnyState).SetAsAnyState().Permit(T::Restart, S::RestartState);

        EXPECT_EQ(machine.ToString(), c.expected);
    }
    // With no own triggers and no any-state, the text ends right after the colon and its space.
    Machine bare(S::Lose);
    bare.Configure(S::Lose);
    EXPECT_EQ(bare.ToString(), "Current state: Lose | Permitted triggers: ");
}

// What the searching state hands over on leaving; the tests follow its id into the ChaseOrder.
struct FoundTarget final : ExitDataBase {
    explicit FoundTarget(int id) : target(id) {}
    int target;
};
struct ChaseOrder final : EnterDataBase {
    explicit ChaseOrder(int id) : target(id) {}
    int target;
};

TEST_F(StateMachineTest, ExitDataOfTheStateLeftReachesItsCallbackAndTheNextStatesData) {
    RecordingController searching("searching", journal);
    RecordingController chasing("chasing", journal);
    // The controller's exit data is set before firing; the id 7 is what must arrive at the other
    // end.
    searching.exitData = std::make_shared<FoundTarget>(7);
    std::shared_ptr<ExitDataBase> seenByExitCallback;
    std::shared_ptr<ExitDataBase> seenByStateData;

    Machine machine(S::Loading);
    machine.Configure(S::Loading).Permit(T::Loaded, S::Game);
    machine.Configure(S::Game, &searching)
        .Permit(T::EnemiesDied, S::StepCompleted)
        .OnExit([&] { journal.push_back("exit Game"); })
        .OnExitData([&](GameTransition& transition) {
            journal.push_back("exit data Game");
            seenByExitCallback = transition.ExitData();
        });
    machine.Configure(S::StepCompleted, &chasing)
        .OnEnter([&] { journal.push_back("enter StepCompleted"); })
        .OnGetStateData([&](GameTransition& transition) -> std::shared_ptr<EnterDataBase> {
            journal.push_back("state data StepCompleted");
            // Building the next state's entry data happens after the exit, so the data of the
            // state left can be read here.
            seenByStateData = transition.ExitData();
            auto found = std::dynamic_pointer_cast<FoundTarget>(transition.ExitData());
            // Turns the exit data of one state into the entry data of the next, carrying the id 7
            // across.
            return std::make_shared<ChaseOrder>(found->target);
        });
    machine.Fire(T::Loaded);
    journal.clear();

    machine.Fire(T::EnemiesDied);

    // Comparing shared pointers compares addresses, so both callbacks must have seen the very
    // object the controller supplied.
    EXPECT_EQ(seenByExitCallback, searching.exitData);
    EXPECT_EQ(seenByStateData, searching.exitData);
    auto order = std::dynamic_pointer_cast<ChaseOrder>(chasing.entered);
    // Stops the test if the controller received other data or none, since the next line reads
    // through the pointer.
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->target, 7);
    // The controller's OnExited runs before the exit data callback, and its OnEntered runs after
    // the entry data is built, which is why it can receive that data.
    EXPECT_THAT(journal, ElementsAre("exit Game", "searching.OnExited", "exit data Game",
                                     "enter StepCompleted", "state data StepCompleted", "chasing.OnEntered"));
}

TEST_F(StateMachineTest, GuardsAndEntryWorkSeeTheSourceStateAsCurrent) {
    std::vector<S> seen;
    Machine machine(S::Loading);
    machine.Configure(S::Loading).PermitIf(T::Loaded, S::Game, [&] {
        seen.push_back(machine.currentState());
        return true;
    });
    machine.Configure(S::Game).OnEnter([&] { seen.push_back(machine.currentState()); });

    machine.Fire(T::Loaded);

    // Two entries, one from the guard and one from the entry action. The current state changes to
    // Game after the entry work has finished, so both read Loading.
    EXPECT_THAT(seen, ElementsAre(S::Loading, S::Loading));
    EXPECT_EQ(machine.currentState(), S::Game);
}

}  // namespace
}  // namespace sm_test
