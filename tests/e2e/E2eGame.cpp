/*
 * Owns one headless game session and gives a test two ways to drive it. Play hands the session to
 * a playthrough of one level and returns what it reported; Start, the pointer scripts and
 * StepUntil advance the same session frame by frame. Root decides when a level counts as running,
 * and both Start and the frame hook set up by the constructor rely on it.
 */
#include "tests/e2e/E2eGame.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "app/ScriptFromFrame.h"
#include "levels/PlayerData.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/ButtonPresses.h"

namespace e2e {

std::filesystem::path WinningScript(int level) {
    return std::filesystem::path("tests/e2e/scripts") / ("Level_" + std::to_string(level) + ".pointer");
}

E2eGame::E2eGame(int startLevel, const std::filesystem::path* dataDir) {
    // dir_ keeps the scratch folder for the object's lifetime. It is declared before session_, so
    // the session is destroyed first and the folder last.
    if (dataDir == nullptr)
        dataDir_ = dir_.emplace().path();
    else
        dataDir_ = *dataDir;
    app::SessionOptions options;
    options.dataDir = dataDir_;
    session_ = std::make_unique<app::GameSession>(options);
    // This runs for a given folder too, so startLevel also applies to a session on a directory
    // that earlier sessions used.
    PlayerData::Instance().SetCurrentLevel(startLevel);
    // Headless, the pointer also drives the interface's buttons, as in the game's own runs.
    session_->FeedButtonsFromPointer();
    // A level that fails to load leaves no game root, and a playthrough would wait for one for
    // ever: give up after a while of game time without one.
    world().AddHook(platform::FramePhase::EndFrame, [this] {
        // lastLevelSeen_ begins at 0, so the first load has 10 seconds of game time as well.
        if (Root() != nullptr)
            lastLevelSeen_ = Now();
        else if (Now() - lastLevelSeen_ > kSecondsWithoutLevel)
            throw std::runtime_error("no level has been running for a while: did a scene fail to load?");
    });
}

app::LevelOutcome E2eGame::Play(const std::optional<std::filesystem::path>& script) {
    app::PlaythroughOptions options;
    options.levels = 1;
    options.maxSecondsPerLevel = 180;
    if (script)
        options.script = platform::PointerScript::Load(*script);
    app::LevelOutcome outcome;
    app::Playthrough(*session_, std::move(options)).Run([&](const app::LevelOutcome& o) { outcome = o; });
    return outcome;
}

GameRoot* E2eGame::Root() {
    GameRoot* root = world().FindFirstObjectOfType<GameRoot>();
    // A root without a state machine counts as none, so callers may use stateMachine without
    // checking it.
    return root != nullptr && root->stateMachine ? root : nullptr;
}

GameRoot& E2eGame::Start() {
    session_->Start();
    for (int frame = 0; frame < 600 && Root() == nullptr; ++frame)
        world().Step();
    if (Root() == nullptr)
        throw std::runtime_error("the level did not start");
    return *Root();
}

void E2eGame::UseScript(platform::PointerScript script) {
    world().Service<platform::PointerInput>().SetProvider(
        std::make_unique<app::ScriptFromFrame>(std::move(script), world().clock()));
}

void E2eGame::UsePointer(const std::string& scriptText) {
    UseScript(platform::PointerScript::Parse(scriptText, "test pointer"));
}

void E2eGame::UsePointerFile(const std::filesystem::path& script) {
    UseScript(platform::PointerScript::Load(script));
}

bool E2eGame::StepUntil(const std::function<bool()>& done, double seconds) {
    // The frame runs before the check, so `done` sees each stepped frame exactly once and can be
    // used to sample them. With zero or negative `seconds` nothing is stepped and the result is
    // false.
    const double until = Now() + seconds;
    while (Now() < until) {
        world().Step();
        if (done())
            return true;
    }
    return false;
}

double E2eGame::Now() const {
    return session_->world().clock().time;
}

Character* E2eGame::Unit(const std::string& name) {
    for (Character* unit : world().FindObjectsOfType<Character>()) {
        if (unit->gameObject().name == name)
            return unit;
    }
    return nullptr;
}

std::vector<std::string> E2eGame::AnalyticsLines() const {
    std::vector<std::string> lines;
    // If the file can't be opened, the loop reads nothing and the list is empty.
    std::ifstream in(dataDir_ / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace e2e
