#pragma once
// The component that runs one level from its start to the result window. It owns the game-flow
// machine and the battle watcher, chooses the units in play in the current step (Characters,
// kept in the world's UnitRoster) and keeps the index of that step, does the level start work,
// marches the survivors from step to step, shows the result after a win or a loss, reports the
// finish and reloads the game.
//
// Other code reaches it through GameRoot::Instance(): the watcher and the march fire triggers
// through Fire; the screens ask through GameFlowRequests (the start overlay's tutorial end, the
// result window's restart); unit behaviours read the same units from UnitRoster.

#include <memory>
#include <vector>

#include "game/GameController.h"
#include "game/GameStates.h"
#include "platform/core/GameObject.h"
#include "platform/core/Task.h"
#include "platform/ui/TextLabel.h"
#include "statemachine/StateMachine.h"
#include "support/SceneSingleton.h"
#include "ui/GameFlowRequests.h"

class Character;
class ResultWindow;
class TapToStart;

class GameRoot final : public SceneSingleton<GameRoot>, public GameFlowRequests {
    SKYHAND_COMPONENT(GameRoot)

public:
    using GameMachine = Tessark::StateMachine::StateMachine<GameStates, GameTriggers>;
    using CharacterList = std::vector<platform::Ref<Character>>;

    // --- editor fields ---
    platform::Ref<TapToStart> tapToStartState;
    platform::Ref<ResultWindow> resultWindow;
    // Its text as written in the scene is a format with the placeholder {0} for the level number.
    platform::Ref<platform::TextLabel> levelLabel;
    // The in-game interface, hidden when the result window opens.
    platform::Ref<platform::GameObject> gameUI;

    void Fields(platform::Archive& ar) override;

    // --- run-time state ---
    // The game-flow machine; none until the scene starts with a level chosen.
    std::unique_ptr<GameMachine> stateMachine;
    // Frame-clock time at which the level start work ran.
    float startTime = 0;

    // The units in play in the current step, in scene query order. The list itself is the world's
    // UnitRoster (its one owner, which the unit behaviours read too); it is replaced as a whole at
    // the level start and at each step, and other code only reads it.
    const CharacterList& Characters() const;
    void SetCharacters(CharacterList characters);
    // The list of this moment as a copy of its own: a battle watch keeps the units of its step
    // even after the list is replaced.
    std::shared_ptr<const CharacterList> CharactersList() const;

    // Index of the current step in the level's step list; 0 when the level starts.
    int CurrentStep() const { return currentStep_; }
    void SetCurrentStep(int step) { currentStep_ = step; }

    // Hands the trigger to the game-flow machine; dropped when there is none.
    void Fire(GameTriggers trigger);
    // Fire(Restart): report the finish and reload.
    void Restart() override;
    // Fire(TutorialCompleted), asked by the start overlay.
    void CompleteTutorial() override;
    // The number of steps of the level being played (0 when none is chosen).
    int GetStepsCount() const;

    // Registers the root and makes it the screens' answerer.
    void OnCreate() override;
    // Builds the machine and starts the level, unless no level was chosen.
    void OnStart() override;

private:
    void ConfigureMachine();

    // Entry action of Loading.
    void StartLevel();
    // Entry actions of Win and Lose: after the configured delay, the result window.
    // Heroes of the level still on their feet (hostages not freed and the dead left out).
    int HeroesStanding();
    platform::Task ShowWinAfterDelay();
    platform::Task ShowLoseAfterDelay();
    // State-data callback of RestartState.
    void ReportFinishAndReload(GameStates from);

    // Entry action of StepCompleted (StepMarch.cpp): on to the next step, or the win.
    platform::Task MoveToNextStep();

    std::unique_ptr<GameController> gameController_;
    int currentStep_ = 0;
};
