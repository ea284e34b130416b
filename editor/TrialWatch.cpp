/*
 * Follows one try in two stages: AfterFrame first notes a result when the game's state turns to
 * Win or Lose, then makes it the outcome once that state is gone. Stop can end the try at either
 * stage. After the outcome is set, neither method changes it.
 */
#include "editor/TrialWatch.h"

#include <cstdio>

#include "game/GameRoot.h"
#include "lab/UnitFacts.h"
#include "platform/core/World.h"

namespace editor {

namespace {

int HeroesLeft(platform::World& world) {
    return lab::Census(world.FindObjectsOfType<Character>(true)).first;
}

}  // namespace

std::string TrialOutcome::Describe() const {
    char text[96];
    if (result == "stopped")
        std::snprintf(text, sizeof text, "stopped after %.1f s, %d heroes left", seconds, heroesLeft);
    else
        std::snprintf(text, sizeof text, "%s in %.1f s, %d %s left", result.c_str(), seconds, heroesLeft,
                      heroesLeft == 1 ? "hero" : "heroes");
    return text;
}

void TrialWatch::AfterFrame(platform::World& world) {
    if (outcome_)
        return;
    GameRoot* root = world.FindFirstObjectOfType<GameRoot>();
    const bool live = root != nullptr && root->stateMachine;
    if (result_) {
        const bool shown = live && (root->stateMachine->currentState() == GameStates::Win ||
                                    root->stateMachine->currentState() == GameStates::Lose);
        if (!shown)
            outcome_ = result_;
        return;
    }
    if (!live)
        return;
    // Time counts from the first frame with a state machine, not from zero: a start at 12.0 and a
    // win at 53.3 give 41.3 seconds.
    if (!levelStart_)
        levelStart_ = world.clock().time;
    now_ = world.clock().time - *levelStart_;
    const GameStates state = root->stateMachine->currentState();
    if (state == GameStates::Win || state == GameStates::Lose)
        result_ = TrialOutcome{state == GameStates::Win ? "won" : "lost", now_, HeroesLeft(world)};
}

void TrialWatch::Stop(platform::World& world) {
    if (outcome_)
        return;
    // A result already noted wins over the stop. Otherwise the time is that of the last live
    // frame, or 0 if there was none.
    outcome_ = result_ ? *result_ : TrialOutcome{"stopped", now_, HeroesLeft(world)};
}

}  // namespace editor
