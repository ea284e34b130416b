#pragma once
// The states and triggers of the game-flow machine that runs one level.

#include <array>
#include <cstdint>
#include <string_view>

enum class GameStates : std::int32_t {
    Default = 0,        // before anything has started; never entered
    AnyState = 1,       // the any-state; never current
    Loading = 2,        // the level is being set up
    Tutorial = 3,       // the start overlay waits for the first press (first level only)
    Game = 4,           // the battle of the current step is on
    StepCompleted = 5,  // the step is cleared; the survivors march to the next one
    Win = 6,            // the last step is cleared
    Lose = 7,           // every hero is dead
    RestartState = 8,   // the finish is reported and the game reloads
};

enum class GameTriggers : std::int32_t {
    Init = 0,
    Loaded = 1,
    TutorialCompleted = 2,
    EnemiesDied = 3,
    Win = 4,
    NextStepLoaded = 5,
    PlayerDies = 6,
    Restart = 7,
};

inline constexpr std::array<std::string_view, 9> kGameStateNames{
    "Default", "AnyState", "Loading", "Tutorial", "Game", "StepCompleted", "Win", "Lose", "RestartState"};
inline constexpr std::array<std::string_view, 8> kGameTriggerNames{
    "Init", "Loaded", "TutorialCompleted", "EnemiesDied", "Win", "NextStepLoaded", "PlayerDies", "Restart"};

constexpr std::string_view ToString(GameStates s) {
    const auto i = static_cast<std::size_t>(s);
    return i < kGameStateNames.size() ? kGameStateNames[i] : "?";
}
constexpr std::string_view ToString(GameTriggers t) {
    const auto i = static_cast<std::size_t>(t);
    return i < kGameTriggerNames.size() ? kGameTriggerNames[i] : "?";
}
