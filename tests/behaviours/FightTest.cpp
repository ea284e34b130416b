// A whole fight, headless: two teams of swordsmen, archers and bombers loaded from unit templates
// fight on their own until one side is dead. The fight is the same every time it is run.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FightScene.h"

namespace behaviour_test {
namespace {

// A unit counts as an archer or a bomber by the type of the attack controller it holds, not by its
// name. With 15 units, 4 archers and 3 bombers, 8 match neither cast.
TEST(FightTest, TemplatesWireEachKindWithItsControllersAndHiddenTemplates) {
    FightScene fight;
    const auto units = fight.Units();
    ASSERT_EQ(units.size(), 15u);
    int archers = 0;
    int bombers = 0;
    for (Character* unit : units) {
        if (auto* range = dynamic_cast<RangeAttackStateController*>(unit->attackState.Get())) {
            ++archers;
            // Asserted rather than expected, because the lines below read through the pointer and
            // a null would end the whole run.
            ASSERT_NE(range->bulletPrefab.Get(), nullptr);
            EXPECT_FALSE(range->bulletPrefab->gameObject().activeSelf());
            EXPECT_FLOAT_EQ(range->bulletPrefab->moveSpeed, 14);
            EXPECT_NE(range->fireVfx.Get(), nullptr);
            EXPECT_NE(dynamic_cast<RangeIdleStateController*>(unit->idleState.Get()), nullptr);
        }
        if (auto* bomb = dynamic_cast<KamikadzeAttackState*>(unit->attackState.Get())) {
            ++bombers;
            EXPECT_FLOAT_EQ(bomb->explosionRange, 2.5f);
            ASSERT_NE(bomb->vfxPrefab.Get(), nullptr);
            EXPECT_EQ(bomb->vfxPrefab->name, "Explosion");
            EXPECT_FALSE(bomb->vfxPrefab->activeSelf());
        }
    }
    EXPECT_EQ(archers, 4);
    EXPECT_EQ(bombers, 3);
}

// Only warnings: a routine ended by an error, an unknown animation parameter.
class WarningSink final : public platform::LogSink {
public:
    bool Accepts(platform::LogLevel level) const override { return level == platform::LogLevel::Warning; }
    // The view is copied into an owned string, so the lines stay readable after the caller's
    // buffer is gone.
    void Write(platform::LogLevel, std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

TEST(FightTest, TwoTeamsFightToTheDeathOfOneSideTheSameWayEveryTime) {
    // Declared before the scope, so it is destroyed after it and the scope never holds a sink that
    // is gone.
    WarningSink warnings;
    platform::ScopedLogSink scope(warnings);
    // The limit is 60 * 120 = 7200 frames. Each scene is a temporary destroyed at the end of its
    // statement, so the second fight is built only after the first is gone.
    const FightScene::Outcome first = FightScene().FightToTheEnd(60 * 120);
    const FightScene::Outcome second = FightScene().FightToTheEnd(60 * 120);

    ASSERT_TRUE(first.ended) << "no side won within two minutes";
    // Together with the next check this leaves exactly one side alive: one count is zero and the
    // sum is not.
    EXPECT_TRUE(first.heroesAlive == 0 || first.enemiesAlive == 0);
    EXPECT_GT(first.heroesAlive + first.enemiesAlive, 0) << "someone is left standing";
    EXPECT_GT(first.explosions, 0) << "a bomber went off";
    EXPECT_GT(first.shots, 0) << "archers shot";
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.survivors, first.survivors);
    EXPECT_EQ(second.shots, first.shots);
    EXPECT_EQ(second.explosions, first.explosions);
    // Comparing with an empty list, instead of asking for emptiness, makes a failure print the
    // warnings themselves. Both fights run under the one sink, so a warning from either fails the
    // test.
    EXPECT_EQ(warnings.lines, std::vector<std::string>{});
    for (const std::string& survivor : first.survivors)
        std::printf("survivor: %s\n", survivor.c_str());
    std::printf("frames: %llu, shots: %u, explosions: %u\n", static_cast<unsigned long long>(first.frames),
                first.shots, first.explosions);
}

}  // namespace
}  // namespace behaviour_test
