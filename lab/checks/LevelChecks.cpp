/*
 * Runs the frame checks and the time limit over a level and lets each kind of failure through
 * once. LevelChecks does the work and remembers the names already reported; LabReplayChecks drives
 * it during a replay, supplying the shown units and the time since the level began, and turns
 * failures into text with ReplayLine. InstallReplayChecks registers a factory, so it has to run
 * before a replay can use these checks.
 */
#include "lab/checks/LevelChecks.h"

#include "app/ReplayChecks.h"
#include "game/GameRoot.h"
#include "lab/Battlefield.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "units/Character.h"

namespace lab {
namespace {

// The checks whose detail is already the battlefield checks' own problem line.
bool IsBattlefieldCheck(const std::string& check) {
    // These names must match those CheckName gives out in BattlefieldFrameCheck.cpp, including its
    // fallback "battlefield"; a name left out here would get a second prefix in ReplayLine.
    return check == "inside-obstacle" || check == "off-mesh" || check == "not-finite" || check == "health" ||
           check == "stacked" || check == "battlefield";
}

// `--replay --check`: the lab's checks over the replayed level, counted from its game root's first
// frame as an attempt counts them.
class LabReplayChecks final : public app::ReplayChecks {
public:
    LabReplayChecks(platform::World& world, double maxSeconds) : world_(world), checks_(world, maxSeconds) {}

    std::vector<std::string> AfterFrame() override {
        GameRoot* root = world_.FindFirstObjectOfType<GameRoot>();
        if (root == nullptr || !root->stateMachine)
            return {};
        // Level time starts at the first frame that has a game root with a state machine; earlier
        // frames return above and do not count towards the limit.
        if (!levelStart_)
            levelStart_ = world_.clock().time;
        const double now = world_.clock().time - *levelStart_;
        const auto frame = static_cast<long long>(world_.clock().frameCount);
        std::vector<std::string> lines;
        for (const CheckFailure& failure : checks_.Check(world_, LevelChecks::ShownUnits(world_), frame, now))
            lines.push_back(ReplayLine(failure));
        const GameStates state = root->stateMachine->currentState();
        // A level already won or lost cannot run out of time, however long the replay goes on.
        if (state != GameStates::Win && state != GameStates::Lose) {
            if (const std::optional<CheckFailure> late = checks_.TimeBound(frame, now))
                lines.push_back(ReplayLine(*late));
        }
        return lines;
    }

private:
    platform::World& world_;
    LevelChecks checks_;
    std::optional<double> levelStart_;
};

}  // namespace

LevelChecks::LevelChecks(platform::World& world, double maxSeconds)
    : maxSeconds_(maxSeconds), checks_(MakeUnitChecks(world)) {}

// Defined here, where Battlefield is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
LevelChecks::~LevelChecks() = default;

std::vector<Character*> LevelChecks::ShownUnits(platform::World& world) {
    std::vector<Character*> shown;
    for (Character* unit : world.FindObjectsOfType<Character>(true)) {
        if (unit->enabled() && unit->gameObject().activeInHierarchy())
            shown.push_back(unit);
    }
    return shown;
}

std::vector<CheckFailure> LevelChecks::Check(platform::World& world, const std::vector<Character*>& units,
                                             long long frame, double now) {
    // Built on the first call and kept for later frames, so one LevelChecks serves one level.
    if (!field_)
        field_ = std::make_unique<Battlefield>(world);
    std::vector<CheckFailure> found;
    const FrameView view{world, *field_, units, frame, now};
    for (const auto& check : checks_)
        check->Check(view, found);
    std::vector<CheckFailure> first;
    // Filters by the failure's name, not by the check object, as one object can report under
    // several names. Two "off-mesh" failures in one frame give one report, the first, and none in
    // later frames.
    for (CheckFailure& failure : found) {
        if (reported_.insert(failure.check).second)
            first.push_back(std::move(failure));
    }
    return first;
}

std::optional<CheckFailure> LevelChecks::TimeBound(long long frame, double now) {
    // The time is compared first, so the name is not recorded before the limit is reached. With a
    // limit of 180, 179.9 gives nothing, 180 gives the failure and later calls give nothing.
    if (now < maxSeconds_ || !reported_.insert("time-bound").second)
        return std::nullopt;
    return CheckFailure{
        "time-bound", frame, now, "",
        "no result and no stalemate after " + std::to_string(maxSeconds_) + " s of game time"};
}

std::string ReplayLine(const CheckFailure& failure) {
    if (IsBattlefieldCheck(failure.check))
        return failure.detail;
    // A failure without a unit reads "time-bound: no result...", one with a unit has its quoted
    // name before the detail.
    return failure.check + ": " + (failure.unit.empty() ? "" : "'" + failure.unit + "' ") + failure.detail;
}

void InstallReplayChecks() {
    app::SetReplayChecks([](platform::World& world, double maxSeconds) -> std::unique_ptr<app::ReplayChecks> {
        return std::make_unique<LabReplayChecks>(world, maxSeconds);
    });
}

}  // namespace lab
