#pragma once
// The battle watcher: the controller of the game-flow state Game. While a step's battle is on it
// watches both sides with two async tasks, and ends the battle with EnemiesDied when no enemy of
// the step is alive, or with PlayerDies when no hero can fight any more. Each entry into Game
// starts two new watches on the Characters list of that moment; leaving Game cancels them, so a
// watch never fires into a later state.

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Cancellation.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "statemachine/StateData.h"

class Character;
class GameRoot;

class GameController final : public Tessark::StateMachine::IStateController {
public:
    using CharacterList = std::vector<platform::Ref<Character>>;

    // Starts both watches (enemies first) on a new token; `data` is ignored.
    void OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase> data) override;
    // Cancels the watches of this entry; returns none.
    std::shared_ptr<Tessark::StateMachine::ExitDataBase> OnExited() override;

    // Fires EnemiesDied once no enemy of the watched list is alive.
    platform::Task WaitForAllEnemiesDie();
    // Fires PlayerDies once no hero or freed hostage of the watched list can fight: a unit counts
    // while it is carried by the hand (Flying) or alive, unless it still waits as a hostage.
    platform::Task WaitForAllPlayersDie();

    // Whether a unit of the list is still an enemy alive / a fighter of the player's side.
    static bool AnyEnemyAlive(const CharacterList& units);
    static bool AnyPlayerFighting(const CharacterList& units);

    // The source of the current (or last) entry; none before the first.
    std::optional<platform::CancellationTokenSource> exitStateToken;

private:
    // The watches themselves. They take everything by value and touch neither this controller nor
    // its game root after a wait unless the root still lives, since a reload may discard both.
    static platform::Task WatchEnemies(std::shared_ptr<const CharacterList> units,
                                       platform::Ref<GameRoot> root, platform::CancellationToken token);
    static platform::Task WatchPlayers(std::shared_ptr<const CharacterList> units,
                                       platform::Ref<GameRoot> root, platform::CancellationToken token);
};
