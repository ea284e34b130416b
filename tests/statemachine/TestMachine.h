/*
 * Gives the state machine tests a fixed vocabulary of states and triggers, and a controller whose
 * calls can be checked afterwards. The two ToString overloads turn the enumerations into text, and
 * the aliases bind the library's templates to them. Controllers built on the same journal append
 * to it as they are called, so its entries show the order in which states were entered and left
 * across all of them.
 */
#pragma once
// States, triggers and a recording controller shared by the state machine tests. The enumerations
// follow the game flow, so the expected texts read like the game's own log.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "statemachine/StateMachine.h"

namespace sm_test {

enum class GameStates { Default, AnyState, Loading, Tutorial, Game, Win, Lose, RestartState, StepCompleted };
enum class GameTriggers {
    Init,
    Loaded,
    TutorialCompleted,
    PlayerDies,
    EnemiesDied,
    Win,
    Restart,
    NextStepLoaded
};

constexpr std::string_view ToString(GameStates state) {
    switch (state) {
        case GameStates::Default:
            return "Default";
        case GameStates::AnyState:
            return "AnyState";
        case GameStates::Loading:
            return "Loading";
        case GameStates::Tutorial:
            return "Tutorial";
        case GameStates::Game:
            return "Game";
        case GameStates::Win:
            return "Win";
        case GameStates::Lose:
            return "Lose";
        case GameStates::RestartState:
            return "RestartState";
        case GameStates::StepCompleted:
            return "StepCompleted";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer, since
    // each named state has returned above.
    return "?";
}

constexpr std::string_view ToString(GameTriggers trigger) {
    switch (trigger) {
        case GameTriggers::Init:
            return "Init";
        case GameTriggers::Loaded:
            return "Loaded";
        case GameTriggers::TutorialCompleted:
            return "TutorialCompleted";
        case GameTriggers::PlayerDies:
            return "PlayerDies";
        case GameTriggers::EnemiesDied:
            return "EnemiesDied";
        case GameTriggers::Win:
            return "Win";
        case GameTriggers::Restart:
            return "Restart";
        case GameTriggers::NextStepLoaded:
            return "NextStepLoaded";
    }
    return "?";
}

using Machine = Tessark::StateMachine::StateMachine<GameStates, GameTriggers>;
using GameTransition = Tessark::StateMachine::ITransition<GameStates, GameTriggers>;

// Writes every call into a shared journal and returns a chosen exit data.
class RecordingController final : public Tessark::StateMachine::IStateController {
public:
    RecordingController(std::string name, std::vector<std::string>& journal)
        : _name(std::move(name)), _journal(journal) {}

    void OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase> data) override {
        _journal.push_back(_name + ".OnEntered");
        // Holds the data of the latest entry only; a null argument replaces what an earlier entry
        // left.
        entered = std::move(data);
    }
    std::shared_ptr<Tessark::StateMachine::ExitDataBase> OnExited() override {
        _journal.push_back(_name + ".OnExited");
        // Hands out a copy of the shared pointer, so the field stays set and repeated exits return
        // the same object; null until a test assigns it.
        return exitData;
    }

    std::shared_ptr<Tessark::StateMachine::EnterDataBase> entered;
    std::shared_ptr<Tessark::StateMachine::ExitDataBase> exitData;

private:
    std::string _name;
    // A reference, so the vector must outlive the controller.
    std::vector<std::string>& _journal;
};

}  // namespace sm_test
