/*
 * Selects a step's units by depth and wakes them; fronts fall in z from step to step, so a step is
 * the band between its front and the next.
 */
#include "game/StepUnits.h"

#include <limits>

#include "levels/LevelData.h"
#include "platform/core/World.h"
#include "units/Character.h"

namespace step_units {
namespace {

// A hero the hand carries is not alive while it flies, yet it is still the player's.
bool IsCarriedHero(const Character& unit) {
    return unit.CurrentState() == UnitState::Flying && !unit.IsEnemy() && !unit.IsHostage;
}

}  // namespace

bool IsLivingHero(const Character& unit) {
    return unit.IsAlive() && !unit.IsEnemy() && !unit.IsHostage;
}

UnitList Choose(platform::World& world, const LevelData& level, int step, bool afterMarch) {
    const float front = level.stepData.at(static_cast<std::size_t>(step)).z;
    // The last step has no next front, so its band is open towards smaller z.
    float nextFront = -std::numeric_limits<float>::infinity();
    if (step + 1 < static_cast<int>(level.stepData.size()))
        nextFront = level.stepData[static_cast<std::size_t>(step + 1)].z;

    UnitList inStep;
    for (Character* unit : world.FindObjectsOfType<Character>()) {
        const float z = unit->Position().z;
        // Both ends are excluded: with fronts 10 and -10, z = 9 is in the step, z = 10 and z = -10
        // are not.
        const bool standsInStep = z > nextFront && z < front;
        if (standsInStep || (afterMarch && (IsLivingHero(*unit) || IsCarriedHero(*unit))))
            inStep.emplace_back(unit);
    }
    return inStep;
}

void Wake(UnitList units) {
    for (const platform::Ref<Character>& unit : units) {
        if (unit)
            unit->Init();
    }
}

}  // namespace step_units
