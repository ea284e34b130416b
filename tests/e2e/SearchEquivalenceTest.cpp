// The melee search measures candidates nearest first and stops early; measuring every candidate
// must choose the same. Seeded random fights on each shipped location: the level's own units plus
// swordsmen copied from them and thrown about the first step on both sides, every search pass
// running both ways.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "behaviours/MeleeIdleStateController.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelData.h"
#include "platform/core/World.h"
#include "platform/math/Math.h"
#include "tests/e2e/E2eGame.h"
#include "units/UnitRoster.h"

namespace e2e {
namespace {

struct CheckOn {
    CheckOn() { MeleeIdleStateController::searchCheck = {true, 0, 0}; }
    ~CheckOn() { MeleeIdleStateController::searchCheck = {}; }
};

// A swordsman of the level to copy: a unit whose idle is the melee search.
Character* MeleeUnit(platform::World& world) {
    for (Character* unit : world.FindObjectsOfType<Character>()) {
        if (unit->idleState.Get() != nullptr &&
            dynamic_cast<MeleeIdleStateController*>(unit->idleState.Get()) != nullptr && !unit->IsHostage)
            return unit;
    }
    return nullptr;
}

TEST(SearchEquivalence, TheNearestFirstSearchChoosesAsMeasuringEveryCandidateDoes) {
    std::set<std::string> locations;
    long long passes = 0;
    for (int level = 1; level <= 11; ++level) {
        CheckOn check;
        E2eGame game(level);
        game.Start();
        locations.insert(std::string(LevelBuilder::CurrentLevelData()->Location));
        platform::World& world = game.world();
        Character* pattern = MeleeUnit(world);
        ASSERT_NE(pattern, nullptr) << "level " << level;

        std::mt19937 random(static_cast<unsigned>(1000 + level));
        std::uniform_real_distribution<float> across(-7.5f, 7.5f);
        std::uniform_real_distribution<float> deep(-19.0f, -1.0f);
        auto& roster = UnitRoster::Of(world).Characters;
        for (int i = 0; i < 24; ++i) {
            const platform::Vector3 at{across(random), 0.0f, deep(random)};
            platform::GameObject& copy =
                world.Instantiate(pattern->gameObject(), at, platform::math::Euler({0, 180, 0}));
            copy.name = "thrown_" + std::to_string(i);
            Character* unit = copy.GetComponent<Character>();
            unit->TEMP_ISENEMY = i % 2 == 1;
            copy.SetActive(true);
            roster.emplace_back(unit);
            unit->Init();
        }
        // The fight, with the pointer still: the units find, chase, lose and find targets again.
        game.StepUntil([] { return false; }, 12.0);

        EXPECT_EQ(MeleeIdleStateController::searchCheck.mismatches, 0) << "level " << level;
        passes += MeleeIdleStateController::searchCheck.passes;
    }
    EXPECT_GE(locations.size(), 3u);
    EXPECT_GT(passes, 1000);
}

}  // namespace
}  // namespace e2e
