// Misuse of the state machine, errors raised by user callbacks, and the machine after such an
// error; also the identity of bound actions, which decides what counts as a duplicate.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "TestMachine.h"
#include "platform/log/CaptureLogSink.h"

namespace sm_test {

// Outside the anonymous namespace so the duplicate-action message reads plainly.
struct Hero {
    // Both bodies are empty because the tests need just the function's address, which together
    // with the object identifies a bound action. The two share one signature, so they differ by
    // address alone.
    void OnEnterIdle() {}
    void OnExitIdle() {}
};

namespace {

using S = GameStates;
using T = GameTriggers;
using Tessark::StateMachine::Action;
using Tessark::StateMachine::GeneralError;
using Tessark::StateMachine::KeyNotFoundError;
using Tessark::StateMachine::NotSupportedError;
using Tessark::StateMachine::NullArgumentError;
using Tessark::StateMachine::StateMachineError;
using testing::ElementsAre;
using testing::IsEmpty;

// One wrong use of a machine, with the exact error type and text it must raise.
struct MisuseCase {
    const char* name;
    std::function<void(Machine&)> misuse;
    // Compared with the dynamic type of the caught error, so a base or derived type of the
    // expected one does not pass.
    std::type_index kind;
    std::string message;
};

// A machine in Game with Game, Loading and the any-state configured.
void ConfigureSmallGame(Machine& machine) {
    // StepCompleted, Lose and RestartState are named as destinations but left unconfigured.
    // Permitting a move to such a state is accepted; the error comes when the trigger is fired.
    machine.Configure(S::Game).Permit(T::EnemiesDied, S::StepCompleted).Permit(T::PlayerDies, S::Lose);
    machine.Configure(S::Loading);
    machine.Configure(S::AnyState).SetAsAnyState().Permit(T::Restart, S::RestartState);
}

TEST(StateMachineErrorsTest, MisuseRaisesTheRightKindWithItsExactMessage) {
    Hero hero;
    // Adds both Hero actions once and returns Game's record, so that a case adding one of them
    // again makes the duplicate. The cases bind the same hero object, without which the actions
    // would count as different.
    const auto configuredHeroIdle = [&](Machine& machine) -> Machine::Record& {
        auto& record = machine.GetStateRepresentation(S::Game);
        record.AddEntryAction(Action::Bind(&hero, &Hero::OnEnterIdle));
        record.AddExitAction(Action::Bind(&hero, &Hero::OnExitIdle));
        return record;
    };
    // The two texts differ in their first letter: the configuration's begins with a small "a", the
    // record's with a capital. Each case names the one belonging to the call it makes.
    const std::string nullForConfiguration = "action parameter must not be null";
    const std::string nullForRecord = "Action parameter must not be null";
    const std::type_index null = typeid(NullArgumentError);
    const std::type_index notSupported = typeid(NotSupportedError);

    const std::vector<MisuseCase> cases = {
        {"configuration OnEnter none", [](Machine& m) { m.Configure(S::Game).OnEnter(nullptr); }, null,
         nullForConfiguration},
        {"configuration OnExit none", [](Machine& m) { m.Configure(S::Game).OnExit(Action()); }, null,
         nullForConfiguration},
        {"configuration OnGetStateData none",
         [](Machine& m) { m.Configure(S::Game).OnGetStateData(nullptr); }, null, nullForConfiguration},
        {"configuration OnExitData none", [](Machine& m) { m.Configure(S::Game).OnExitData(nullptr); }, null,
         nullForConfiguration},
        {"record AddEntryAction none",
         [](Machine& m) { m.GetStateRepresentation(S::Game).AddEntryAction({}); }, null, nullForRecord},
        {"record AddExitAction none",
         [](Machine& m) { m.GetStateRepresentation(S::Game).AddExitAction(std::function<void()>()); }, null,
         nullForRecord},
        {"record SetEntryStateData none",
         [](Machine& m) { m.GetStateRepresentation(S::Game).SetEntryStateData(nullptr); }, null,
         nullForRecord},
        {"record SetExitData none",
         [](Machine& m) { m.GetStateRepresentation(S::Game).SetExitData(nullptr); }, null, nullForRecord},
        {"bound action of a null object",
         [](Machine& m) { m.Configure(S::Game).OnEnter(Action::Bind<Hero>(nullptr, &Hero::OnEnterIdle)); },
         null, nullForConfiguration},
        {"entry action added twice",
         [&](Machine& m) { configuredHeroIdle(m).AddEntryAction(Action::Bind(&hero, &Hero::OnEnterIdle)); },
         notSupported, "Action void (sm_test::Hero::*)() is already added to entryActions"},
        {"exit action added twice through the configuration",
         [&](Machine& m) {
             // The first adds go through the record and the repeat goes through the configuration,
             // which shows that both ways lead to the same list of exit actions.
             configuredHeroIdle(m);
             m.Configure(S::Game).OnExit(Action::Bind(&hero, &Hero::OnExitIdle));
         },
         notSupported, "Action void (sm_test::Hero::*)() is already added to exitActions"},
        {"second any-state", [](Machine& m) { m.Configure(S::Loading).SetAsAnyState(); },
         typeid(GeneralError), "AnyState already set: AnyState"},
        {"unconfigured state's record", [](Machine& m) { m.GetStateRepresentation(S::Win); }, notSupported,
         "State Win is not configured yet so no representation exists for it!"},
        {"transition to an unconfigured state", [](Machine& m) { m.Fire(T::EnemiesDied); }, notSupported,
         "State StepCompleted is not configured yet so no representation exists for it!"},
        {"transitions of a trigger not permitted",
         [](Machine& m) { m.GetStateRepresentation(S::Game).GetTransitionState(T::Win); },
         typeid(KeyNotFoundError), "No transition present for trigger Win"},
    };

    for (const MisuseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh machine for each case keeps the Hero actions and other changes of one case away
        // from the next.
        Machine machine(S::Game);
        ConfigureSmallGame(machine);
        // Caught by hand instead of with EXPECT_THROW, since the type, the text and the parameter
        // name are all compared.
        try {
            c.misuse(machine);
            // ADD_FAILURE records the failure without throwing a StateMachineError, so the checks
            // after the catch still run.
            ADD_FAILURE() << "no error raised";
        } catch (const StateMachineError& error) {
            // typeid of a reference to a polymorphic object gives the type actually thrown, not
            // StateMachineError.
            EXPECT_EQ(std::type_index(typeid(error)), c.kind);
            EXPECT_EQ(error.what(), c.message);
            if (const auto* nullError = dynamic_cast<const NullArgumentError*>(&error)) {
                EXPECT_EQ(nullError->ParamName(), "action");
            }
        }
        // The misuse changed nothing: the machine is where it was, with what it had.
        EXPECT_EQ(machine.currentState(), S::Game);
        // Game's own triggers come first in the order they were permitted, then Restart from the
        // any-state.
        EXPECT_EQ(machine.ToString(),
                  "Current state: Game | Permitted triggers: EnemiesDied, PlayerDies, Restart, ");
    }
}

TEST(StateMachineErrorsTest, UnconfiguredCurrentStateFailsOnFireAndOnPermittedTriggers) {
    const std::string message = "State Default is not configured yet so no representation exists for it!";
    Machine machine(S::Default);
    // The any-state permits Restart and its destination is configured, so the missing record of
    // Default is the sole reason for the errors below.
    machine.Configure(S::AnyState).SetAsAnyState().Permit(T::Restart, S::RestartState);
    machine.Configure(S::RestartState);

    // Both uses run on the same machine, so the second also shows that the first failure left it
    // raising the same error.
    for (const auto& use : std::vector<std::function<void()>>{[&] { machine.Fire(T::Restart); },
                                                              [&] { machine.permittedTriggers(); }}) {
        try {
            use();
            ADD_FAILURE() << "no error raised";
        } catch (const NotSupportedError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
    EXPECT_EQ(machine.currentState(), S::Default);
}

TEST(StateMachineErrorsTest, ActionsCompareEqualOnlyWhenBoundToTheSameObjectAndFunction) {
    Hero first;
    Hero second;
    // Equality needs the same object and the same function: the three comparisons below change
    // neither, then the object, then the function.
    const Action bound = Action::Bind(&first, &Hero::OnEnterIdle);
    EXPECT_TRUE(bound == Action::Bind(&first, &Hero::OnEnterIdle));
    EXPECT_FALSE(bound == Action::Bind(&second, &Hero::OnEnterIdle));
    EXPECT_FALSE(bound == Action::Bind(&first, &Hero::OnExitIdle));

    const Action closure = [] {};
    // A closure has no object and function to compare by, so it does not equal even itself. That
    // keeps it out of the duplicate check.
    EXPECT_FALSE(closure == closure);
    EXPECT_FALSE(closure == bound);

    // Plain callables may therefore be added any number of times.
    int calls = 0;
    const auto count = [&] { ++calls; };
    Machine machine(S::Loading);
    // Starts in Loading because the initial state is not entered; Game's entry actions need a real
    // transition to run.
    machine.Configure(S::Loading).Permit(T::Loaded, S::Game);
    // The same callable is added twice without an error, and one entry into Game then raises the
    // counter from 0 to 2.
    machine.Configure(S::Game).OnEnter(count).OnEnter(count);
    machine.Fire(T::Loaded);
    EXPECT_EQ(calls, 2);
}

TEST(StateMachineErrorsTest, ErrorsOfCallbacksAndAnyStateGuardsReachTheCaller) {
    // Four places for a callback to throw: leaving Game, entering Lose, building Lose's entry
    // data, and a guard of the any-state.
    const std::vector<std::function<void(Machine&)>> faulty = {
        [](Machine& m) { m.Configure(S::Game).OnExit([] { throw std::runtime_error("boom"); }); },
        [](Machine& m) { m.Configure(S::Lose).OnEnter([] { throw std::runtime_error("boom"); }); },
        [](Machine& m) {
            m.Configure(S::Lose).OnGetStateData(
                [](GameTransition&) -> std::shared_ptr<Tessark::StateMachine::EnterDataBase> {
                    throw std::runtime_error("boom");
                });
        },
        [](Machine& m) {
            // Lose has no entry for Win, so firing Win there goes on to the any-state and asks
            // this guard.
            m.Configure(S::AnyState).PermitIf(T::Win, S::Win, []() -> bool {
                throw std::runtime_error("boom");
            });
            m.Configure(S::Win);
        },
    };
    for (std::size_t i = 0; i < faulty.size(); ++i) {
        SCOPED_TRACE(i);
        Machine machine(S::Loading);
        machine.Configure(S::Loading).Permit(T::Loaded, S::Game);
        // This configures Loading a second time, which returns the existing configuration, so the
        // Loaded transition above stays.
        ConfigureSmallGame(machine);
        machine.Configure(S::Lose);
        faulty[i](machine);
        // Enters Game properly. An initial state that was never entered runs no exit work, so the
        // throwing exit action would otherwise be skipped.
        machine.Fire(T::Loaded);

        // The first three faults throw at PlayerDies, so Win is not reached. With the fourth,
        // PlayerDies succeeds and Win throws. Had one of the first three been swallowed, Win would
        // merely be refused with a log line and the test would fail.
        EXPECT_THROW(
            {
                machine.Fire(T::PlayerDies);
                machine.Fire(T::Win);
            },
            std::runtime_error);
    }
}

// The state's own lookup swallows its errors, a guard's included, and goes on to the any-state.
TEST(StateMachineErrorsTest, ThrowingGuardOfTheCurrentStateFallsThroughToTheAnyState) {
    Machine machine(S::Game);
    ConfigureSmallGame(machine);
    // Throwing differs from refusing: a guard that returns false ends the search, whereas this one
    // is passed over and the any-state's Restart applies.
    machine.Configure(S::Game).PermitIf(T::Restart, S::Win,
                                        []() -> bool { throw std::runtime_error("boom"); });
    machine.Configure(S::RestartState);

    machine.Fire(T::Restart);

    // Reaching RestartState, not Win, shows that the throwing guard did not count as a pass.
    EXPECT_EQ(machine.currentState(), S::RestartState);
}

class StateMachineRecoveryTest : public testing::Test {
protected:
    platform::CaptureLogSink log;
    // Declared after the sink it refers to, so it is destroyed first and the sink outlives the
    // scope. Keep this order.
    platform::ScopedLogSink logScope{log};
};

TEST_F(StateMachineRecoveryTest, ErrorInsideATransitionDropsTheQueueAndTheNextFireWorks) {
    // Makes the first entry into Lose fail and the retry succeed.
    bool failNextEntry = true;
    int gameExits = 0;
    Machine machine(S::Loading);
    machine.Configure(S::Loading).Permit(T::Loaded, S::Game);
    machine.Configure(S::Game).Permit(T::PlayerDies, S::Lose).OnExit([&] {
        ++gameExits;
        // Queued behind PlayerDies; dropped with it when PlayerDies fails.
        machine.Fire(T::Restart);
    });
    // Lose permits Restart on purpose: had the queued Restart survived the failure, the retry
    // would run on to RestartState instead of stopping in Lose.
    machine.Configure(S::Lose).Permit(T::Restart, S::RestartState).OnEnter([&] {
        if (failNextEntry) {
            failNextEntry = false;
            throw std::runtime_error("result window missing");
        }
    });
    machine.Configure(S::RestartState);
    // Makes Game active, so that its exit action runs on the first PlayerDies; the log is then
    // cleared of the line this transition wrote.
    machine.Fire(T::Loaded);
    log.Clear();

    EXPECT_THROW(machine.Fire(T::PlayerDies), std::runtime_error);

    // Part-way: Game has been left, Lose not entered, and the machine still reads Game.
    EXPECT_EQ(machine.currentState(), S::Game);
    EXPECT_FALSE(machine.GetStateRepresentation(S::Game).IsActive());
    EXPECT_FALSE(machine.GetStateRepresentation(S::Lose).IsActive());
    // The "CURRENT STATE" line is written for a finished transition, so the failed one leaves
    // none.
    EXPECT_THAT(log.Lines(), IsEmpty());

    // Game is already inactive, so its exit action is skipped. No second Restart is queued either,
    // and the transition goes straight to entering Lose.
    machine.Fire(T::PlayerDies);

    // Game's exit work is not repeated; the trigger queued during the failed attempt is gone.
    EXPECT_EQ(gameExits, 1);
    EXPECT_EQ(machine.currentState(), S::Lose);
    EXPECT_TRUE(machine.GetStateRepresentation(S::Lose).IsActive());
    EXPECT_THAT(log.Lines(), ElementsAre("CURRENT STATE Lose"));
}

TEST_F(StateMachineRecoveryTest, ErrorInAnExitActionIsNotFollowedByTheSameExitWorkOnRetry) {
    // Fails the second of two exit actions, once, so the retry starts after one action has
    // finished and one has thrown.
    bool failNextExit = true;
    std::vector<std::string> exits;
    Machine machine(S::Loading);
    machine.Configure(S::Loading).Permit(T::Loaded, S::Game);
    machine.Configure(S::Game)
        .Permit(T::PlayerDies, S::Lose)
        .OnExit([&] { exits.push_back("stop watcher"); })
        .OnExit([&] {
            // Noted before the throw, so the failed run counts as well and a repeat would show up
            // in the list.
            exits.push_back("hide hud");
            if (failNextExit) {
                failNextExit = false;
                throw std::runtime_error("hud missing");
            }
        });
    machine.Configure(S::Lose);
    machine.Fire(T::Loaded);

    EXPECT_THROW(machine.Fire(T::PlayerDies), std::runtime_error);
    EXPECT_EQ(machine.currentState(), S::Game);
    // Game counts as left although one of its exit actions threw; this is what keeps the retry
    // from running them again.
    EXPECT_FALSE(machine.GetStateRepresentation(S::Game).IsActive());

    machine.Fire(T::PlayerDies);

    // One entry for each action after two attempts: neither the finished one nor the one that
    // threw was run again.
    EXPECT_THAT(exits, ElementsAre("stop watcher", "hide hud"));
    EXPECT_EQ(machine.currentState(), S::Lose);
    EXPECT_TRUE(machine.GetStateRepresentation(S::Lose).IsActive());
}

TEST_F(StateMachineRecoveryTest, UnconfiguredDestinationLeavesTheMachineUntouchedAndUsable) {
    Machine machine(S::Loading);
    machine.Configure(S::Loading).Permit(T::Loaded, S::Game);
    ConfigureSmallGame(machine);
    machine.Fire(T::Loaded);

    // ConfigureSmallGame permits EnemiesDied to StepCompleted but does not configure that state.
    EXPECT_THROW(machine.Fire(T::EnemiesDied), NotSupportedError);
    // Game is still active, unlike after a throwing exit or entry action: the missing destination
    // is found before Game is left.
    EXPECT_TRUE(machine.currentStateRepresentation().IsActive());

    log.Clear();
    machine.Configure(S::Lose);
    // Lose becomes usable by being configured now, after the transition to it was permitted, and
    // the earlier failure does not stand in the way.
    machine.Fire(T::PlayerDies);
    EXPECT_EQ(machine.currentState(), S::Lose);
    EXPECT_THAT(log.Lines(), ElementsAre("CURRENT STATE Lose"));
}

// The way out that failed for want of a configured destination works once it is configured.
TEST_F(StateMachineRecoveryTest, DestinationConfiguredAfterAFailedTransitionIsReachedNextTime) {
    Machine machine(S::Loading);
    machine.Configure(S::Loading).Permit(T::Loaded, S::Game);
    ConfigureSmallGame(machine);
    machine.Fire(T::Loaded);
    EXPECT_THROW(machine.Fire(T::EnemiesDied), NotSupportedError);

    // Permitting the way back lets the test go through the repaired transition twice.
    machine.Configure(S::StepCompleted).Permit(T::NextStepLoaded, S::Game);
    // The three triggers lead from Game to StepCompleted, back to Game and to StepCompleted again,
    // so the once failed way is checked on first and on repeated use.
    machine.Fire(T::EnemiesDied);
    machine.Fire(T::NextStepLoaded);
    machine.Fire(T::EnemiesDied);

    EXPECT_EQ(machine.currentState(), S::StepCompleted);
    EXPECT_TRUE(machine.GetStateRepresentation(S::StepCompleted).IsActive());
    // Checked along with StepCompleted, because the earlier failure must not leave both states
    // active.
    EXPECT_FALSE(machine.GetStateRepresentation(S::Game).IsActive());
}

}  // namespace
}  // namespace sm_test
