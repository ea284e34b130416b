#pragma once
// A whole game on the shipped assets, headless, on a data directory of its own: the level to
// start from is stored as the progress first, the way `skyhand --start-level` does. Levels are
// either played through the headless playthrough (a pointer script or the waiting player) or
// stepped frame by frame with a pointer script whose clock starts when the level does.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Playthrough.h"
#include "app/ScratchDataDir.h"
#include "game/GameRoot.h"
#include "platform/input/PointerScript.h"
#include "units/Character.h"

namespace e2e {

// A fresh folder under the system's temporary folder, removed with everything in it at the end:
// the same scratch data folder every headless session of the game uses.
class TempDataDir : public app::ScratchDataDir {
public:
    TempDataDir() : app::ScratchDataDir("e2e") {}
};

// The pointer script that wins level `level`.
std::filesystem::path WinningScript(int level);

// Names a case of a suite run over level numbers by its level: "Level_7".
struct LevelCaseName {
    template <class Info>
    std::string operator()(const Info& level) const {
        return "Level_" + std::to_string(level.param);
    }
};

class E2eGame {
public:
    // A session on a fresh data directory whose stored progress is `startLevel`; or on `dataDir`,
    // which holds what earlier sessions wrote (as a later start of one run finds its folder).
    explicit E2eGame(int startLevel, const std::filesystem::path* dataDir = nullptr);

    app::GameSession& session() { return *session_; }
    platform::World& world() { return session_->world(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // One attempt through the headless playthrough: the script replayed from the level's start,
    // or, without one, the player who only waits.
    app::LevelOutcome Play(const std::optional<std::filesystem::path>& script);

    // Loads the game and steps until the level's game root has started.
    GameRoot& Start();
    // The live game root, or none between levels.
    GameRoot* Root();
    // Drives the pointer from now on with this script text (its clock starts at this frame).
    void UsePointer(const std::string& scriptText);
    void UsePointerFile(const std::filesystem::path& script);
    // Steps frames until `done` holds (checked after each frame) or `seconds` of game time pass.
    bool StepUntil(const std::function<bool()>& done, double seconds);
    // Steps `frames` frames.
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            session_->Step();
    }
    double Now() const;

    // The units of the loaded level whose object name is `name` (first match).
    Character* Unit(const std::string& name);
    // The analytics events written so far, one JSON text a line.
    std::vector<std::string> AnalyticsLines() const;

private:
    void UseScript(platform::PointerScript script);

    static constexpr double kSecondsWithoutLevel = 10;

    std::optional<TempDataDir> dir_;  // made unless the session was given a folder
    std::filesystem::path dataDir_;
    std::unique_ptr<app::GameSession> session_;
    double lastLevelSeen_ = 0;
};

}  // namespace e2e
