// What the player sees and hears of a battle is read off the game without changing it: a level
// played with a listener on the battle channel, its sounds and its visual feedback (damage numbers
// made in the scenes included) goes through exactly the same states, frame by frame, as without,
// and the channel carries every kind of event the level holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/StateHash.h"
#include "effects/BattleEvents.h"
#include "effects/BattleFeedback.h"
#include "effects/BattleHud.h"
#include "effects/BattleSounds.h"
#include "tests/e2e/E2eGame.h"

namespace e2e {
namespace {

struct Played {
    std::vector<std::uint64_t> hashes;  // the game's state after every frame
    std::multiset<BattleEventKind> events;
    GameStates end = GameStates::Default;
    int damageNumbersMade = 0;  // the pool's size at the end
    float slowestPlay = 1;      // the lowest play speed the feedback asked for
    float finalPlay = 1;        // and the one it asks for at the end
};

// Plays `level` with `script` (or waiting) until it is won or lost, optionally watched.
Played Play(int level, const std::optional<std::filesystem::path>& script, bool watched) {
    E2eGame game(level);
    std::unique_ptr<effects::BattleSounds> sounds;
    std::unique_ptr<effects::BattleFeedback> feedback;
    Played played;
    if (watched) {
        sounds = std::make_unique<effects::BattleSounds>(game.world());
        feedback = std::make_unique<effects::BattleFeedback>(game.world());
        BattleEvents::Of(game.world()).Subscribe([&](const BattleEvent& e) { played.events.insert(e.kind); });
    }
    GameRoot& root = game.Start();
    if (script)
        game.UsePointerFile(*script);
    game.StepUntil(
        [&] {
            played.hashes.push_back(app::GameStateHash(game.world()));
            if (feedback)
                played.slowestPlay = std::min(played.slowestPlay, feedback->PlaySpeed());
            const GameStates state = root.stateMachine->currentState();
            return state == GameStates::Win || state == GameStates::Lose;
        },
        240);
    // The frames after the end are reported too, the slow motion after the last kill among them.
    game.StepUntil(
        [&] {
            if (feedback)
                played.slowestPlay = std::min(played.slowestPlay, feedback->PlaySpeed());
            return false;
        },
        1.0);
    if (feedback)
        played.finalPlay = feedback->PlaySpeed();
    played.end = root.stateMachine->currentState();
    if (feedback && feedback->numbers() != nullptr)
        played.damageNumbersMade = feedback->numbers()->Capacity();
    return played;
}

TEST(Presentation, AWonLevelGoesTheSameWithItsEffectsAndReportsEveryKindOfEvent) {
    const Played plain = Play(8, WinningScript(8), false);
    const Played watched = Play(8, WinningScript(8), true);
    ASSERT_EQ(plain.end, GameStates::Win);
    EXPECT_EQ(watched.end, GameStates::Win);
    ASSERT_EQ(plain.hashes.size(), watched.hashes.size());
    for (std::size_t frame = 0; frame < plain.hashes.size(); ++frame)
        ASSERT_EQ(plain.hashes[frame], watched.hashes[frame]) << "the game went otherwise at frame " << frame;

    for (BattleEventKind kind :
         {BattleEventKind::Lift, BattleEventKind::Drop, BattleEventKind::SwordHit, BattleEventKind::BowShot,
          BattleEventKind::ArrowHit, BattleEventKind::Explosion, BattleEventKind::UnitDeath,
          BattleEventKind::HostageFreed, BattleEventKind::LastKill, BattleEventKind::Win})
        EXPECT_GT(watched.events.count(kind), 0u) << "no " << ToString(kind) << " event";
    EXPECT_EQ(watched.events.count(BattleEventKind::Lift), watched.events.count(BattleEventKind::Drop));
    EXPECT_EQ(watched.events.count(BattleEventKind::Win), 1u);
    EXPECT_EQ(watched.events.count(BattleEventKind::Lose), 0u);
    // One explosion per bomber that blew up, however many units it took with it.
    EXPECT_LE(watched.events.count(BattleEventKind::Explosion), 1u);
    // The last kill slows the game's drawing down for a moment (the steps stay 1/60 s each: the
    // hashes above matched), then it runs at full speed again.
    EXPECT_FLOAT_EQ(watched.slowestPlay, effects::BattleFeedback::kSlowMotionSpeed);
    EXPECT_FLOAT_EQ(watched.finalPlay, 1);
    // Damage numbers come from their pool: far fewer are made than hits are shown.
    const std::size_t hits =
        watched.events.count(BattleEventKind::SwordHit) + watched.events.count(BattleEventKind::ArrowHit);
    EXPECT_GT(watched.damageNumbersMade, 0);
    EXPECT_LT(static_cast<std::size_t>(watched.damageNumbersMade) * 3, hits)
        << watched.damageNumbersMade << " numbers made for " << hits << " hits";
}

TEST(Presentation, ALostLevelReportsTheLossOnce) {
    const Played watched = Play(6, std::nullopt, true);
    ASSERT_EQ(watched.end, GameStates::Lose);
    EXPECT_EQ(watched.events.count(BattleEventKind::Lose), 1u);
    EXPECT_EQ(watched.events.count(BattleEventKind::Win), 0u);
    EXPECT_EQ(watched.events.count(BattleEventKind::LastKill), 0u);
    EXPECT_EQ(watched.events.count(BattleEventKind::Lift), 0u);
}

TEST(Presentation, TheInterfaceShowsTheStepsAndTheEnemiesLeft) {
    E2eGame game(4);
    GameRoot& root = game.Start();
    game.StepUntil([] { return false; }, 0.2);
    const effects::BattleHud* hud = game.world().FindFirstObjectOfType<effects::BattleHud>();
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(hud->segments().size(), static_cast<std::size_t>(root.GetStepsCount()));
    EXPECT_EQ(hud->segments()[0]->color, hud->currentColor);
    EXPECT_EQ(hud->segments()[1]->color, hud->comingColor);
    int enemies = 0;
    for (const auto& unit : root.Characters())
        enemies += unit->IsEnemy() ? 1 : 0;
    ASSERT_GT(enemies, 1);
    EXPECT_EQ(hud->enemiesLabel->text, std::to_string(enemies) + " enemies left");

    // Killing all but one leaves "1 enemy left"; the last makes the step cleared, and the march
    // on to the next step fills the first segment.
    std::vector<Character*> left;
    for (const auto& unit : root.Characters())
        if (unit->IsEnemy())
            left.push_back(unit.Get());
    for (std::size_t i = 0; i + 1 < left.size(); ++i)
        left[i]->Hit(1e6f, nullptr);
    game.StepUntil([] { return false; }, 0.05);
    EXPECT_EQ(hud->enemiesLabel->text, "1 enemy left");
    left.back()->Hit(1e6f, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return root.CurrentStep() == 1; }, 5));
    game.StepUntil([] { return false; }, 0.05);
    EXPECT_EQ(hud->segments()[0]->color, hud->doneColor);
    EXPECT_EQ(hud->segments()[1]->color, hud->currentColor);
}

}  // namespace
}  // namespace e2e
