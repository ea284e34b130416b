// The march from a cleared step to the next: the entry action of StepCompleted.

#include <limits>

#include "game/GameRoot.h"
#include "game/MarchFormation.h"
#include "levels/LevelBuilder.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Tween.h"
#include "platform/core/OwnerWait.h"
#include "platform/core/World.h"
#include "platform/navigation/components/NavigationAgent.h"
#include "units/Character.h"

using platform::Ref;
using platform::Task;

namespace {

constexpr int kMarchStartDelayMs = 500;
constexpr float kCameraGlideSeconds = 1.0f;

bool IsLivingHero(const Character& unit) {
    return unit.IsAlive() && !unit.IsEnemy() && !unit.IsHostage;
}

// A hero the hand carries is not alive while it flies, yet it is still the player's: it joins the
// new step's units (it does not march; it is put down wherever the player drops it).
bool IsCarriedHero(const Character& unit) {
    return unit.CurrentState() == UnitState::Flying && !unit.IsEnemy() && !unit.IsHostage;
}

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
        if (IsLivingHero(*unit))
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

    float nextStepLimit = -std::numeric_limits<float>::infinity();
    if (currentStep_ + 1 < static_cast<int>(level.stepData.size()))
        nextStepLimit = level.stepData[static_cast<std::size_t>(currentStep_ + 1)].z;

    CharacterList inStep;
    for (Character* unit : world().FindObjectsOfType<Character>()) {
        const float z = unit->Position().z;
        if (IsLivingHero(*unit) || IsCarriedHero(*unit) || (z > nextStepLimit && z < stepData.z))
            inStep.emplace_back(unit);
    }
    SetCharacters(std::move(inStep));
    // Heroes are awake already; Init wakes the new step's enemies and hostages.
    const std::shared_ptr<const CharacterList> units = characters_;
    for (const Ref<Character>& unit : *units) {
        if (unit)
            unit->Init();
    }
    Fire(GameTriggers::NextStepLoaded);
}
