// The march from a cleared step to the next: the entry action of StepCompleted.

#include "game/GameRoot.h"
#include "game/MarchFormation.h"
#include "game/StepUnits.h"
#include "levels/LevelBuilder.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Tween.h"
#include "platform/core/OwnerWait.h"
#include "platform/core/World.h"
#include "platform/navigation/components/NavigationAgent.h"
#include "units/BattleEvents.h"
#include "units/Character.h"

using platform::Ref;
using platform::Task;

namespace {

constexpr int kMarchStartDelayMs = 500;
constexpr float kCameraGlideSeconds = 1.0f;

bool AllStillMarching(const GameRoot::CharacterList& heroes) {
    for (const Ref<Character>& hero : heroes) {
        if (!hero || hero->CurrentState() != UnitState::NextStepMoving)
            return false;
    }
    return true;
}

}  // namespace

Task GameRoot::MoveToNextStep() {
    currentStep_ += 1;
    if (currentStep_ >= GetStepsCount()) {
        // Queued behind EnemiesDied: processed as soon as StepCompleted is current.
        Fire(GameTriggers::Win);
        co_return;
    }
    RaiseBattleEvent(world(), {.kind = BattleEventKind::StepCleared, .step = currentStep_});
    // Copies: the catalogue entry is kept for the run, but nothing here should depend on that.
    const LevelData level = *LevelBuilder::CurrentLevelData();
    const StepData prevStepData = level.stepData[static_cast<std::size_t>(currentStep_ - 1)];
    const StepData stepData = level.stepData[static_cast<std::size_t>(currentStep_)];

    // The camera glides on its own; the march does not wait for it.
    if (platform::Camera* camera = platform::Camera::main()) {
        const platform::Vector3 p = camera->transform().position();
        platform::Tween::MovePosition(camera->transform(), {p.x, stepData.cameraZ, p.z}, kCameraGlideSeconds);
    }

    platform::OwnerWait pause(*this, kMarchStartDelayMs);
    if (!co_await pause)
        co_return;

    CharacterList playerUnits;
    for (Character* unit : world().FindObjectsOfType<Character>()) {
        if (step_units::IsLivingHero(*unit))
            playerUnits.emplace_back(unit);
    }
    const std::vector<platform::Vector3> points =
        MarchFormation(static_cast<int>(playerUnits.size()), stepData);
    for (std::size_t i = 0; i < playerUnits.size(); ++i) {
        Character& hero = *playerUnits[i];
        if (platform::NavigationAgent* agent = hero.Agent.Get())
            agent->Warp(prevStepData.ExitPosition);
        hero.ForcedMoveToPoint(points[i]);
    }

    // The next battle begins when the first hero arrives. With nobody to march there is nobody
    // to wait for: the new step starts at once and the battle watcher decides what follows.
    if (!playerUnits.empty()) {
        platform::OwnerWait marching(*this, [playerUnits] { return AllStillMarching(playerUnits); });
        if (!co_await marching)
            co_return;
    }

    SetCharacters(step_units::Choose(world(), level, currentStep_, true));
    // Heroes are awake already; this wakes the new step's enemies and hostages.
    step_units::Wake(Characters());
    RaiseBattleEvent(world(), {.kind = BattleEventKind::StepStarted, .step = currentStep_});
    Fire(GameTriggers::NextStepLoaded);
}
