/*
 * Runs the two watches that decide a battle. Entering the state makes a fresh cancellation source,
 * switches the battle on in FightStandstill and starts one coroutine for each side; leaving it
 * cancels that source and switches the battle off. A watch waits while its list still holds a unit
 * that counts, then fires its trigger on the game root.
 */
#include "game/GameController.h"

#include "game/GameRoot.h"
#include "platform/core/OwnerWait.h"
#include "units/Character.h"
#include "units/FightStandstill.h"

using platform::CancellationToken;
using platform::Ref;
using platform::Task;

void GameController::OnEntered(std::shared_ptr<Tessark::StateMachine::EnterDataBase>) {
    // Must come before the watches start, since both take their token from this source.
    exitStateToken.emplace();
    if (GameRoot* root = GameRoot::Instance())
        FightStandstill::Of(root->world()).SetBattleOn(true);
    WaitForAllEnemiesDie();
    WaitForAllPlayersDie();
}

std::shared_ptr<Tessark::StateMachine::ExitDataBase> GameController::OnExited() {
    if (exitStateToken)
        exitStateToken->Cancel();
    if (GameRoot* root = GameRoot::Instance())
        FightStandstill::Of(root->world()).SetBattleOn(false);
    return nullptr;
}

Task GameController::WaitForAllEnemiesDie() {
    GameRoot* root = GameRoot::Instance();
    return WatchEnemies(root->CharactersList(), Ref<GameRoot>(root), exitStateToken->Token());
}

Task GameController::WaitForAllPlayersDie() {
    GameRoot* root = GameRoot::Instance();
    return WatchPlayers(root->CharactersList(), Ref<GameRoot>(root), exitStateToken->Token());
}

// Dead references are skipped and an empty list gives false, so a step without enemies counts as
// cleared.
bool GameController::AnyEnemyAlive(const CharacterList& units) {
    for (const Ref<Character>& ref : units) {
        const Character* unit = ref.Get();
        if (unit != nullptr && unit->IsEnemy() && unit->IsAlive())
            return true;
    }
    return false;
}

bool GameController::AnyPlayerFighting(const CharacterList& units) {
    for (const Ref<Character>& ref : units) {
        const Character* unit = ref.Get();
        if (unit == nullptr || unit->IsEnemy())
            continue;
        const UnitState state = unit->CurrentState();
        // With a dead hero and a living hostage left the answer is false and the battle is lost; a
        // hero in the hand counts whatever IsAlive says.
        if (state != UnitState::Hostage && (state == UnitState::Flying || unit->IsAlive()))
            return true;
    }
    return false;
}

Task GameController::WatchEnemies(std::shared_ptr<const CharacterList> units, Ref<GameRoot> root,
                                  CancellationToken token) {
    platform::OwnerWait enemiesFighting(
        *root, [units] { return AnyEnemyAlive(*units); }, token);
    // False means the wait ended early, so nothing is fired and the root is not touched.
    if (!co_await enemiesFighting)
        co_return;
    root->Fire(GameTriggers::EnemiesDied);
}

Task GameController::WatchPlayers(std::shared_ptr<const CharacterList> units, Ref<GameRoot> root,
                                  CancellationToken token) {
    platform::OwnerWait playersFighting(
        *root, [units] { return AnyPlayerFighting(*units); }, token);
    if (!co_await playersFighting)
        co_return;
    root->Fire(GameTriggers::PlayerDies);
}
