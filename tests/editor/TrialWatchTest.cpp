// A try's outcome, read from the game as it plays: the game's own headless playthrough plays the
// level (a winning pointer script, or the player who only waits) and presses the result window's
// button, and the watch tells the same result, time and heroes left as the playthrough does.

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/Playthrough.h"
#include "app/ScratchDataDir.h"
#include "editor/TrialWatch.h"
#include "levels/PlayerData.h"
#include "platform/core/World.h"
#include "platform/input/PointerScript.h"

namespace editor {
namespace {

struct Played {
    app::LevelOutcome game;
    std::optional<TrialOutcome> watched;
};

Played PlayWatched(int level, const char* script) {
    const app::ScratchDataDir data("trial-watch");
    app::SessionOptions options;
    options.dataDir = data.path();
    app::GameSession session(options);
    PlayerData::Instance().SetCurrentLevel(level);
    session.FeedButtonsFromPointer();
    TrialWatch watch;
    session.world().AddHook(platform::FramePhase::EndFrame, [&] { watch.AfterFrame(session.world()); });
    app::PlaythroughOptions play;
    play.levels = 1;
    play.maxSecondsPerLevel = 180;
    if (script != nullptr)
        play.script = platform::PointerScript::Load(script);
    Played played;
    app::Playthrough(session, std::move(play)).Run([&](const app::LevelOutcome& o) { played.game = o; });
    // The playthrough presses the result window's button: the frame after, the game has moved on.
    session.Step();
    played.watched = watch.outcome();
    return played;
}

TEST(TrialWatch, TellsTheLevelsResultTimeAndHeroesLeftOnceTheGameMovesOnFromIt) {
    struct Case {
        int level;
        const char* script;  // none: the player who only waits
        const char* result;
    };
    for (const Case& c : {Case{1, "tests/e2e/scripts/Level_1.pointer", "won"}, Case{6, nullptr, "lost"}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const Played played = PlayWatched(c.level, c.script);
        ASSERT_TRUE(played.game.finished);
        ASSERT_TRUE(played.watched.has_value()) << "the try is over once the result's button is pressed";
        EXPECT_EQ(played.watched->result, c.result);
        EXPECT_EQ(played.watched->result == "won", played.game.won);
        EXPECT_NEAR(played.watched->seconds, played.game.seconds, 1.0 / 30);
        EXPECT_EQ(played.watched->heroesLeft, played.game.heroesLeft);
    }
}

TEST(TrialWatch, AStopBeforeTheResultSaysStoppedWithTheTimePlayed) {
    const app::ScratchDataDir data("trial-watch");
    app::SessionOptions options;
    options.dataDir = data.path();
    app::GameSession session(options);
    PlayerData::Instance().SetCurrentLevel(4);
    TrialWatch watch;
    session.Start();
    for (int frame = 0; frame < 300; ++frame) {
        session.Step();
        watch.AfterFrame(session.world());
    }
    EXPECT_FALSE(watch.outcome().has_value()) << "no result after 5 s";
    watch.Stop(session.world());
    ASSERT_TRUE(watch.outcome().has_value());
    EXPECT_EQ(watch.outcome()->result, "stopped");
    EXPECT_GT(watch.outcome()->seconds, 3.0);
    EXPECT_LT(watch.outcome()->seconds, 5.0);
    EXPECT_EQ(watch.outcome()->Describe().rfind("stopped after", 0), 0u) << watch.outcome()->Describe();
}

}  // namespace
}  // namespace editor
