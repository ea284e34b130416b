/*
 * Plays one level in a fresh game session with a simulated player and reports how it ended.
 * RunAttempt installs the player's pointer, starts the game and steps the world; once a live game
 * root appears, AttemptWatch looks at the world after each frame and says when to stop. The watch
 * writes deaths, drops, failures and the result word straight into the AttemptResult it was given,
 * and Finish adds the time and the counts. An exception during this loop becomes an "error" result
 * instead of leaving the function.
 */
#include "lab/Attempt.h"

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

#include "app/GameSession.h"
#include "app/SessionRecording.h"
#include "effects/BattleFeedback.h"
#include "game/GameRoot.h"
#include "lab/UnitFacts.h"
#include "lab/checks/LevelChecks.h"
#include "lab/players/LabRandom.h"
#include "lab/players/PlayerModel.h"
#include "levels/LevelBuilder.h"
#include "levels/PlayerData.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "units/Character.h"
#include "units/GOD.h"

namespace lab {
namespace {

// A level whose scenes fail to load never starts; waiting for it would never end.
constexpr double kSecondsWithoutLevel = 10;

// The player's pointer, with its clock counting from the level's start; up before that.
class AttemptPointer final : public platform::IPointerProvider {
public:
    // Owns the player model, but only refers to the world, which must outlive it.
    AttemptPointer(platform::World& world, std::unique_ptr<PlayerModel> player)
        : world_(world), player_(std::move(player)) {}

    void Begin(const platform::FrameClock& levelStart) { start_ = levelStart; }

    // Shifts the clock to level time before asking the player. With a start at frame 12 and 1.4 s,
    // session frame 15 at 1.9 s reaches the model as frame 3 at 0.5 s.
    platform::PointerState ReadFrame(const platform::FrameClock& clock,
                                     const platform::PointerState& previous) override {
        if (!start_)
            return {};
        platform::FrameClock local = clock;
        local.time -= start_->time;
        local.frameCount -= start_->frameCount;
        return player_->ReadFrame(world_, local, previous);
    }

private:
    platform::World& world_;
    std::unique_ptr<PlayerModel> player_;
    std::optional<platform::FrameClock> start_;
};

// Null until the root exists and has its state machine, because AfterFrame reads the state through
// that pointer without testing it.
GameRoot* LiveGameRoot(platform::World& world) {
    GameRoot* root = world.FindFirstObjectOfType<GameRoot>();
    return root != nullptr && root->stateMachine ? root : nullptr;
}

bool Living(const Character& unit) {
    return IsLiving(unit);
}

// Everything watched over the frames of one attempt.
class AttemptWatch {
public:
    // Keeps a reference to the result, so the result must outlive the watch.
    AttemptWatch(platform::World& world, AttemptResult& result, const AttemptLimits& limits)
        : result_(result), limits_(limits), checks_(world, limits.maxSeconds) {}

    // After a frame of the level; true when the attempt is over.
    bool AfterFrame(platform::World& world, GameRoot& root, double now) {
        // One walk over the world's components per frame: finding components is the costly part.
        const std::vector<Character*> all = world.FindObjectsOfType<Character>(true);
        // The frame checks and the death watch get only enabled units on active objects; the
        // damage test and the census below take the whole list.
        std::vector<Character*> shown;
        for (Character* unit : all) {
            if (unit->enabled() && unit->gameObject().activeInHierarchy())
                shown.push_back(unit);
        }
        // Runs before the state is read, so a failure on the deciding frame is still recorded.
        for (CheckFailure& failure : checks_.Check(world, shown, frame_, now))
            result_.failed.push_back(std::move(failure));
        WatchDeaths(shown);
        WatchDrops(world);

        const GameStates state = root.stateMachine->currentState();
        // Tested ahead of the stalemate and the time bound: a win on the very frame the time runs
        // out counts as won.
        if (state == GameStates::Win || state == GameStates::Lose) {
            result_.result = state == GameStates::Win ? "won" : "lost";
            return true;
        }
        if (Damaged(all))
            lastChange_ = now;
        const auto [heroes, enemies] = Census(all);
        // Both sides must have someone left. With a 30 s limit and the last damage at 12.5 s, the
        // attempt ends at 42.5 s; with no damage at all it ends at 30 s, since lastChange_ starts
        // at 0.
        if (heroes > 0 && enemies > 0 && now - lastChange_ >= limits_.stalemateSeconds) {
            result_.result = "stalemate";
            return true;
        }
        if (std::optional<CheckFailure> late = checks_.TimeBound(frame_, now)) {
            result_.result = "timeout";
            result_.failed.push_back(std::move(*late));
            return true;
        }
        return false;
    }

    // Call before AfterFrame, which stamps its failures with this number.
    void SetFrame(long long frame) { frame_ = frame; }

private:
    // Whether any unit lost health this frame. Healing is no change for a stalemate: the heroes'
    // regeneration raises health on its own, even a dead hero's.
    bool Damaged(const std::vector<Character*>& units) {
        bool damaged = false;
        for (const Character* unit : units) {
            // The first sight of a unit only stores its health, so a newly appeared unit is not
            // taken for damage. The loop does not stop at the first loss, because each stored
            // value must be brought up to this frame.
            const auto [it, first] = health_.try_emplace(unit, unit->Health());
            if (!first && unit->Health() < it->second)
                damaged = true;
            it->second = unit->Health();
        }
        return damaged;
    }

    void WatchDeaths(const std::vector<Character*>& shown) {
        for (const Character* unit : shown) {
            const bool alive = Living(*unit);
            auto [it, first] = alive_.try_emplace(unit, alive);
            // Counts only the step from alive to dead, so a unit first seen dead adds nothing and
            // a dead one is not counted again each frame.
            if (!first && it->second && !alive && !unit->IsEnemy()) {
                const platform::Vector3 p = unit->Position();
                result_.heroDeaths.emplace_back(p.x, p.z);
            }
            it->second = alive;
        }
    }

    void WatchDrops(platform::World& world) {
        const GOD* hand = world.FindFirstObjectOfType<GOD>();
        if (hand == nullptr)
            return;
        // A drop is a unit held last frame and an empty hand now; the landing is where the unit
        // stands on that frame. A carried unit that no longer exists gives null here and is not
        // counted.
        if (const Character* landed = carried_.Get(); landed != nullptr && !hand->target) {
            ++result_.drops;
            const platform::Vector3 p = landed->Position();
            result_.landings.emplace_back(p.x, p.z);
        }
        carried_ = hand->target;
    }

    AttemptResult& result_;
    AttemptLimits limits_;
    LevelChecks checks_;
    std::map<const Character*, bool> alive_;
    decltype(GOD::target) carried_;
    std::map<const Character*, float> health_;
    double lastChange_ = 0;
    long long frame_ = 0;
};

// Time runs from the level's start, but frames cover the whole session, loading included, to match
// the length of a recording.
void Finish(AttemptResult& result, platform::World& world, double now) {
    result.time = now;
    result.frames = static_cast<long long>(world.clock().frameCount);
    const auto [heroes, enemies] = Census(world.FindObjectsOfType<Character>(true));
    result.heroesLeft = heroes;
    result.enemiesLeft = enemies;
}

}  // namespace

AttemptResult RunAttempt(const AttemptSpec& spec, const AttemptLimits& limits,
                         const std::filesystem::path& dataDir, const std::filesystem::path& recordTo) {
    AttemptResult result;
    result.spec = spec;
    // These two calls stand outside the try, so a data directory that cannot be prepared throws
    // out of RunAttempt.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    {
        // The inner block ends the session before its data directory is removed below.
        app::SessionOptions options;
        options.dataDir = dataDir;
        options.assetsDir = limits.assetsDir;
        app::GameSession game(options);
        platform::World& world = game.world();
        PlayerData::Instance().SetCurrentLevel(spec.level);
        platform::Screen::SetSize(platform::ScreenSize::kHeadlessWidth,
                                  platform::ScreenSize::kHeadlessHeight);
        result.name = LevelBuilder::GetLevelName(spec.level);

        // Declared outside the try so that the handler can still report how far the level got.
        double now = 0;
        try {
            auto pointer = std::make_unique<AttemptPointer>(
                world, MakePlayer(spec.player, spec.level, AttemptSeed(spec.level, spec.player, spec.seed)));
            // The reference is taken before ownership moves to the input service; Begin needs it
            // later, when the level starts.
            AttemptPointer& attemptPointer = *pointer;
            world.Service<platform::PointerInput>().SetProvider(std::move(pointer));
            game.FeedButtonsFromPointer();
            std::unique_ptr<app::SessionRecorder> recorder;
            if (!recordTo.empty()) {
                recorder = std::make_unique<app::SessionRecorder>(world, recordTo, spec.level);
                result.recording = recordTo.string();
            }
            AttemptWatch watch(world, result, limits);
            // The players who see only the screen see it as the window draws it, feedback and all
            // (a hostage's sign, a fallen unit's fade). It only reads the game.
            std::unique_ptr<effects::BattleFeedback> feedback;
            if (SeesTheScreen(spec.player))
                feedback = std::make_unique<effects::BattleFeedback>(world);
            game.Start();
            std::optional<platform::FrameClock> levelStart;
            for (;;) {
                world.Step();
                GameRoot* root = LiveGameRoot(world);
                // Keeps stepping while the level loads. The limit uses the session clock, as there
                // is no level clock yet, and the throw ends up as an "error" result below.
                if (root == nullptr) {
                    if (world.clock().time > kSecondsWithoutLevel)
                        throw std::runtime_error("the level did not start within " +
                                                 std::to_string(kSecondsWithoutLevel) +
                                                 " s of game time: did a scene fail to load?");
                    continue;
                }
                // The first frame with a live root is level time 0; the pointer and the watch both
                // count from here.
                if (!levelStart) {
                    levelStart = world.clock();
                    attemptPointer.Begin(*levelStart);
                }
                now = world.clock().time - levelStart->time;
                watch.SetFrame(static_cast<long long>(world.clock().frameCount));
                if (watch.AfterFrame(world, *root, now))
                    break;
            }
            Finish(result, world, now);
        } catch (const std::exception& e) {
            // Must come first: the failure entry below copies result.frames.
            Finish(result, world, now);
            result.result = "error";
            result.failed.push_back({"error", result.frames, now, "", e.what()});
        }
    }
    // The error code form does not throw on a file system error, so a failed clean-up cannot lose
    // the finished result.
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    return result;
}

}  // namespace lab
