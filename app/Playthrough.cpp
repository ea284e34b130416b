#include "app/Playthrough.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/GameRoot.h"
#include "levels/LevelBuilder.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/ui/ButtonPresses.h"
#include "ui/ResultWindow.h"
#include "units/Character.h"

namespace app {
namespace {

// The pointer of one level attempt: the script with its clock starting at the level's start, or
// the waiting player's single press that closes the start overlay on level 1.
class LevelPointer final : public platform::IPointerProvider {
public:
    LevelPointer(platform::World& world, const std::optional<platform::PointerScript>& script,
                 platform::FrameClock start)
        : world_(world), start_(start) {
        if (script) {
            scripted_ = std::make_unique<platform::ScriptedPointer>(
                *script, [](const platform::Vector3& p) { return platform::Camera::MainWorldToScreen(p); });
        }
        // The level's result windows, hidden until the level ends, found once.
        for (ResultWindow* window : world_.FindObjectsOfType<ResultWindow>(true))
            resultWindows_.emplace_back(window);
    }

    platform::PointerState ReadFrame(const platform::FrameClock& clock,
                                     const platform::PointerState& previous) override {
        platform::FrameClock local = clock;
        local.time -= start_.time;
        local.frameCount -= start_.frameCount;
        if (platform::Button* next = NextButton())
            return TapButton(*next, previous);
        if (levelOver_)
            return LetGo(previous);
        if (scripted_)
            return scripted_->ReadFrame(local, previous);
        return WaitingPlayer(local, previous);
    }

    // The level has its result: the script's later actions belong to no level and are dropped
    // (they would act on the result screen, or on the next level while it loads).
    void EndLevel() { levelOver_ = true; }

private:
    // The result window's pressable "NextButton", or none. The scenes are searched for it only
    // while a result window is open (and then, in practice, once): walking every component each
    // frame of a level would cost more than a small fight.
    platform::Button* NextButton() {
        if (platform::Button* known = next_.Get(); known != nullptr && known->IsPressable())
            return known;
        if (!AnyResultWindowOpen())
            return nullptr;
        platform::Button* found = platform::FindPressableButton(world_, "NextButton");
        next_ = found;
        return found;
    }

    bool AnyResultWindowOpen() const {
        for (const platform::Ref<ResultWindow>& window : resultWindows_) {
            if (const ResultWindow* w = window.Get(); w != nullptr && w->gameObject().activeInHierarchy())
                return true;
        }
        return false;
    }

    // The result window's button is pressed with the pointer, like a player would, so a recorded
    // session holds the press too: down on the button's middle for a frame, then up.
    static platform::PointerState TapButton(const platform::Button& button,
                                            const platform::PointerState& previous) {
        platform::PointerState state;
        state.position = button.Rect().center();
        state.held = !previous.held;
        state.pressed = state.held;
        state.released = previous.held;
        return state;
    }

    // Up where it was: a press still held at the result is released.
    static platform::PointerState LetGo(const platform::PointerState& previous) {
        platform::PointerState state = previous.Steady();
        state.released = previous.held;
        state.held = false;
        return state;
    }

    // Bottom middle of the screen: ground in front of the heroes, where no unit stands.
    platform::PointerState WaitingPlayer(const platform::FrameClock& local,
                                         const platform::PointerState& previous) {
        platform::PointerState state;
        state.position = {platform::Screen::width() * 0.5f, platform::Screen::height() * 0.06f};
        const bool tutorial = LevelBuilder::CurrentLevel() == 1 && local.time < kHoldUntil;
        state.held = tutorial && local.time >= kPressAt;
        state.pressed = state.held && !previous.held;
        state.released = !state.held && previous.held;
        return state;
    }

    static constexpr double kPressAt = 0.5;
    static constexpr double kHoldUntil = 0.9;  // held 0.4 s, more than the overlay asks for

    platform::World& world_;
    platform::FrameClock start_;
    std::unique_ptr<platform::ScriptedPointer> scripted_;
    bool levelOver_ = false;
    std::vector<platform::Ref<ResultWindow>> resultWindows_;
    platform::Ref<platform::Button> next_;
};

constexpr int kSecondsWithoutLevel = 10;

GameRoot* LiveGameRoot(platform::World& world) {
    GameRoot* root = world.FindFirstObjectOfType<GameRoot>();
    return root != nullptr && root->stateMachine ? root : nullptr;
}

int HeroesLeft(const GameRoot& root) {
    int alive = 0;
    for (const auto& ref : root.Characters()) {
        const Character* unit = ref.Get();
        if (unit != nullptr && !unit->IsEnemy() && unit->CurrentState() != UnitState::Death &&
            unit->CurrentState() != UnitState::Hostage) {
            ++alive;
        }
    }
    return alive;
}

}  // namespace

std::string Describe(const LevelOutcome& o) {
    char line[256];
    const char* result = o.stopped ? "stopped" : !o.finished ? "timeout" : (o.won ? "won" : "lost");
    std::snprintf(line, sizeof line, "level %d  %-10s loop %d  %-7s %7.1f s  heroes left %d", o.level,
                  o.name.c_str(), o.loop, result, static_cast<double>(o.seconds), o.heroesLeft);
    return line;
}

Playthrough::Playthrough(GameSession& session, PlaythroughOptions options)
    : session_(session), options_(std::move(options)) {}

void Playthrough::Run(const std::function<void(const LevelOutcome&)>& onLevel) {
    platform::World& world = session_.world();
    auto& input = world.Service<platform::PointerInput>();
    session_.FeedButtonsFromPointer();  // the result window's button is pressed with the pointer
    session_.Start();

    int attempts = 0;
    platform::Ref<GameRoot> current;  // the game root of the attempt under way
    LevelPointer* pointer = nullptr;  // its pointer, owned by the input
    platform::FrameClock levelStart;
    bool reported = false;
    bool restarted = false;
    LevelOutcome outcome;
    double lastLevelSeen = world.clock().time;
    while (attempts < options_.levels) {
        if (options_.stopRequested && options_.stopRequested()) {
            if (reported && !restarted) {
                onLevel(outcome);  // ended already, its result window still up: reported as it ended
            } else if (current && !reported) {
                outcome.stopped = true;
                outcome.finished = false;
                outcome.seconds = static_cast<float>(world.clock().time - levelStart.time);
                outcome.heroesLeft = HeroesLeft(*current.Get());
                onLevel(outcome);
            }
            return;
        }
        session_.Step();
        if (reported && !restarted && !current) {
            // The result window's button restarted the game; the old level is gone already.
            restarted = true;
            ++attempts;
            onLevel(outcome);
            continue;
        }
        // The level's game root lives until the restart's reload: searched for only between levels.
        GameRoot* root = current.Get();
        if (root == nullptr)
            root = LiveGameRoot(world);
        if (root == nullptr) {
            // Between levels: the reload is under way. A level whose scenes fail to load never
            // starts, and waiting for it would never end.
            if (world.clock().time - lastLevelSeen > kSecondsWithoutLevel)
                throw std::runtime_error("no level has started for " + std::to_string(kSecondsWithoutLevel) +
                                         " s of game time: did a scene fail to load? (see the log)");
            continue;
        }
        lastLevelSeen = world.clock().time;
        if (current.Get() != root) {
            current = root;
            levelStart = world.clock();
            reported = restarted = false;
            auto levelPointer = std::make_unique<LevelPointer>(world, options_.script, levelStart);
            pointer = levelPointer.get();
            input.SetProvider(std::move(levelPointer));
            outcome = {};
            outcome.level = LevelBuilder::CurrentLevel();
            outcome.name = LevelBuilder::GetLevelName(outcome.level);
            outcome.loop = LevelBuilder::GetLoop(outcome.level);
        }
        const GameStates state = root->stateMachine->currentState();
        const double elapsed = world.clock().time - levelStart.time;
        if (!reported && (state == GameStates::Win || state == GameStates::Lose)) {
            outcome.won = state == GameStates::Win;
            outcome.seconds = static_cast<float>(elapsed);
            outcome.frames = static_cast<long long>(world.clock().frameCount - levelStart.frameCount);
            outcome.heroesLeft = HeroesLeft(*root);
            reported = true;
            pointer->EndLevel();
        }
        if (reported && !restarted && state == GameStates::RestartState) {
            restarted = true;  // the button was pressed; the reload happens at the end of this frame
            ++attempts;
            onLevel(outcome);
        } else if (!reported && elapsed > options_.maxSecondsPerLevel) {
            outcome.finished = false;
            outcome.seconds = static_cast<float>(elapsed);
            outcome.heroesLeft = HeroesLeft(*root);
            ++attempts;
            onLevel(outcome);
            root->Restart();  // reported as lost, as any restart before the result
            reported = restarted = true;
            pointer->EndLevel();
        }
    }
}

}  // namespace app
