// The life of a level on the shipped assets: the start overlay of the first level, the win and
// the loss with what they store, the analytics of a level start and finish, the result window's
// button, a march through three steps, a carried hero and a hostage freed.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "levels/GameSettings.h"
#include "levels/LevelBuilder.h"
#include "levels/PlayerData.h"
#include "platform/camera/Camera.h"
#include "platform/log/CaptureLogSink.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/ButtonPresses.h"
#include "tests/e2e/E2eGame.h"
#include "ui/ResultWindow.h"
#include "ui/StartHandHint.h"
#include "ui/TapToStart.h"

namespace e2e {
namespace {

using platform::CaptureLogSink;
using platform::ScopedLogSink;

// Needs a root that has its state machine, which is what Start and Root hand out.
GameStates State(GameRoot& root) {
    return root.stateMachine->currentState();
}

float Distance2(const platform::Vector2& a, const platform::Vector2& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool ResultShown(GameRoot& root) {
    return root.resultWindow->gameObject().activeSelf();
}

// The game flow's own state lines; the units write the same prefix with their states' names.
std::vector<std::string> GameStateLines(const CaptureLogSink& log) {
    // The names act as a filter: "CURRENT STATE Win" yields "Win", while a line ending in a name
    // outside this list, such as "Flying", is dropped.
    static const std::vector<std::string> names{"Loading", "Tutorial", "Game",        "StepCompleted",
                                                "Win",     "Lose",     "RestartState"};
    std::vector<std::string> found;
    for (const std::string& line : log.Lines()) {
        const std::string prefix = "CURRENT STATE ";
        // rfind with position 0 can match only at the start of the line, so this is a starts-with
        // test. The rest must then equal a listed name in full.
        if (line.rfind(prefix, 0) == 0 &&
            std::find(names.begin(), names.end(), line.substr(prefix.size())) != names.end())
            found.push_back(line.substr(prefix.size()));
    }
    return found;
}

// Returns whole lines, prefix included, in the order they were logged, so tests can compare both
// their count and their text.
std::vector<std::string> LinesStartingWith(const CaptureLogSink& log, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : log.Lines()) {
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    }
    return found;
}

TEST(FirstLevel, GoesThroughTheStartOverlayWhichOnlyAPressHeldLongEnoughCloses) {
    E2eGame game(1);
    CaptureLogSink log;
    ScopedLogSink capture(log);
    GameRoot& root = game.Start();
    EXPECT_EQ(State(root), GameStates::Tutorial);
    EXPECT_EQ(GameStateLines(log), (std::vector<std::string>{"Loading", "Tutorial"}));
    EXPECT_TRUE(root.tapToStartState->tapToStartUI->activeSelf());

    // Three taps of a tenth of a second on empty ground, then one press held on.
    game.UsePointer(
        "0.10 press 540 115\n0.20 release\n0.30 press 540 115\n0.40 release\n0.50 press 540 115\n"
        "0.60 release\n1.00 press 540 115\n");
    const double start = game.Now();
    // The wait ends about 0.95 s in, after the third tap's release at 0.60 and before the long
    // press at 1.00. A false result therefore means that the taps alone left the overlay open.
    EXPECT_FALSE(game.StepUntil([&] { return State(root) != GameStates::Tutorial; }, 0.95));
    EXPECT_TRUE(root.tapToStartState->tapToStartUI->activeSelf());

    ASSERT_TRUE(game.StepUntil([&] { return State(root) == GameStates::Game; }, 1.0));
    // The long press goes down at start + 1.0, so this is how long it was held when the state
    // changed. It may lie between 0.15 s and 0.20 s: three frames of a sixtieth of a second are
    // allowed for input and state changes to come through.
    const double held = game.Now() - (start + 1.0);
    EXPECT_GE(held, 0.15 - 1e-4);
    EXPECT_LT(held, 0.15 + 3.0 / 60);
    EXPECT_FALSE(root.tapToStartState->tapToStartUI->activeSelf());
}

// While the overlay waits, the hand hint presses on a hero, drags and lets go, again and again;
// once a held press closes the overlay it is gone with it.
TEST(FirstLevel, TheHandHintPressesOnAHeroDragsAndReleasesWhileTheOverlayWaits) {
    E2eGame game(1);
    GameRoot& root = game.Start();
    StartHandHint* hint = game.world().FindFirstObjectOfType<StartHandHint>();
    ASSERT_NE(hint, nullptr);
    platform::UiElement& hand = *hint->hand.Get();
    platform::GameObject& mark = hint->pressMark->gameObject();
    // The finger's tip is the pivot of the hand's rectangle. With min (100, 200), size (50, 80)
    // and pivot (0.5, 1) it would be at (125, 280).
    const auto fingertip = [&] {
        const platform::ScreenRect r = hand.Rect();
        return r.min + r.size * hand.rect.pivot;
    };

    // Over two showings: where the finger went down and where it came up, and whether the press
    // mark followed the finger.
    int presses = 0, releases = 0;
    bool wasPressed = false;
    float nearestToAHero = 1e9f, dragged = 0;
    platform::Vector2 pressedAt{0, 0};
    // The predicate always returns false, so StepUntil serves as a per-frame sampler over the
    // whole 5.7 s, enough for two showings of 2.8 s. False is thus the expected result.
    ASSERT_FALSE(game.StepUntil(
        [&] {
            // Counting changes of this flag, not frames, makes a press that lasts many frames
            // count once.
            const bool pressed = hand.gameObject().activeInHierarchy() && mark.activeInHierarchy();
            if (pressed && !wasPressed) {
                ++presses;
                pressedAt = fingertip();
                for (const platform::Ref<Character>& unit : root.Characters()) {
                    if (unit->IsEnemy())
                        continue;
                    // The chest is taken as one unit above the unit's position. The projection may
                    // give no point, and such a unit is passed over.
                    const auto chest =
                        platform::Camera::MainWorldToScreen(unit->Position() + platform::Vector3(0, 1, 0));
                    if (chest)
                        nearestToAHero = std::min(nearestToAHero, Distance2(*chest, pressedAt));
                }
            }
            if (!pressed && wasPressed) {
                ++releases;
                // Measured in the first frame after the mark has gone, from where the same press
                // went down. The longer of the two drags is kept.
                dragged = std::max(dragged, Distance2(fingertip(), pressedAt));
            }
            wasPressed = pressed;
            return false;
        },
        2 * 2.8 + 0.1));
    EXPECT_EQ(State(root), GameStates::Tutorial) << "the hint presses nothing";
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(releases, 2);
    // This is the smallest distance found over both presses. It starts at 1e9, so the check also
    // fails if no hero could be projected at all.
    EXPECT_LT(nearestToAHero, 20.0f) << "the finger goes down on a hero's chest";
    EXPECT_GT(dragged, 100.0f) << "and drags it well away before letting go";

    game.UsePointer("0.00 press 540 115\n0.30 release\n");
    // The press is held from 0.00 to 0.30, twice the 0.15 s the overlay asks for, so the battle
    // has to begin before the release.
    ASSERT_TRUE(game.StepUntil([&] { return State(root) == GameStates::Game; }, 0.3));
    EXPECT_FALSE(hand.gameObject().activeInHierarchy());
    EXPECT_FALSE(mark.activeInHierarchy());
}

// Level 1 won with its script, then the result window's button pressed twice in one frame.
TEST(FirstLevel, AWinStoresTheNextLevelBeforeTheResultWindowAndOneRestartFollows) {
    E2eGame game(1);
    CaptureLogSink log;
    ScopedLogSink capture(log);
    GameRoot& root = game.Start();
    game.UsePointerFile(WinningScript(1));
    // The delay is read from the settings the game uses, so the timing checks below follow a
    // change of that value.
    const float delay = GameSettings::Instance()->GeneralSettings.DelayBeforeWinScreen;

    ASSERT_TRUE(game.StepUntil([&] { return State(root) == GameStates::Win; }, 60));
    const double won = game.Now();
    // Until the result window opens the stored progress stays; it is raised by the time it opens.
    ASSERT_TRUE(game.StepUntil(
        [&] {
            // Checked after each frame until the window opens, so a raise that comes too early is
            // reported with the time since the win.
            if (!ResultShown(root)) {
                EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 1) << "at " << game.Now() - won;
            }
            return ResultShown(root);
        },
        delay + 1));
    // The window may open from the configured delay on, less a millisecond for rounding, and must
    // be there within two further frames.
    EXPECT_GE(game.Now() - won, delay - 1e-3);
    EXPECT_LT(game.Now() - won, delay + 2.0 / 60);
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 2);
    EXPECT_EQ(root.resultWindow->headerLabel->text, "Level\ncompleted");
    EXPECT_FALSE(root.gameUI->activeSelf());
    ASSERT_NE(platform::FindPressableButton(game.world(), "NextButton"), nullptr);
    EXPECT_EQ(platform::FindPressableButton(game.world(), "NextButton")->label, "Next level");

    ASSERT_TRUE(platform::PressButton(game.world(), "NextButton"));
    // No frame is stepped between the two presses, so both reach the same window. The result is
    // ignored because what matters is the number of reloads counted below.
    platform::PressButton(game.world(), "NextButton");
    // The old root must be gone and a new one ready. Waiting for Root() alone could succeed at
    // once with the level just won. The captured Ref tells when the old object is destroyed; the
    // plain reference `root` must not be used after this.
    ASSERT_TRUE(game.StepUntil(
        [&, old = platform::Ref<GameRoot>(&root)] { return !old && game.Root() != nullptr; }, 5));
    // One more second of frames gives a second reload time to show up in the log before the events
    // are counted.
    game.StepUntil([] { return false; }, 1);

    EXPECT_EQ(LinesStartingWith(log, "SendEvent: level_finish: ").size(), 1u);
    // One start belongs to the first load and one to the reload. A third would mean that the
    // second press also restarted the level.
    EXPECT_EQ(LinesStartingWith(log, "SendEvent: level_start: ").size(), 2u) << "one reload";
    EXPECT_EQ(LevelBuilder::CurrentLevel(), 2);
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 2) << "raised once";
}

TEST(Analytics, LevelStartAndFinishCarryTheirParametersToTheLogTheStoreAndTheFile) {
    E2eGame game(1);
    CaptureLogSink log;
    ScopedLogSink capture(log);
    GameRoot& root = game.Start();
    // The stored form joins name and value with "=" and has no closing ";", unlike the log lines
    // below, which use a space and end with ";".
    EXPECT_EQ(platform::Prefs::Instance().GetString("lastLevelStartParams", ""),
              "level_number=1;level_name=Level_1;level_count=1;level=1;level_diff=standard;level_loop=1;"
              "level_random=0;level_type=normal");
    game.UsePointerFile(WinningScript(1));
    ASSERT_TRUE(game.StepUntil([&] { return ResultShown(root); }, 60));
    // Taken before the button press, while the old root still exists. The cast drops the fraction,
    // so 12.9 s becomes 12, the whole number expected in the finish event.
    const int seconds = static_cast<int>(game.Now() - root.startTime);
    ASSERT_TRUE(platform::PressButton(game.world(), "NextButton"));
    ASSERT_TRUE(game.StepUntil(
        [&, old = platform::Ref<GameRoot>(&root)] { return !old && game.Root() != nullptr; }, 5));

    const std::string time = std::to_string(seconds);
    EXPECT_EQ(LinesStartingWith(log, "SendEvent: level_start: "),
              (std::vector<std::string>{
                  "SendEvent: level_start: level_number 1;level_name Level_1;level_count 1;level 1;"
                  "level_diff standard;level_loop 1;level_random 0;level_type normal;",
                  "SendEvent: level_start: level_number 2;level_name Level_2;level_count 2;level 2;"
                  "level_diff standard;level_loop 1;level_random 0;level_type normal;"}));
    // The finish event already carries level_count 2 while its level_number is still 1. The two
    // values are separate and must not be derived from each other.
    EXPECT_EQ(
        LinesStartingWith(log, "SendEvent: level_finish: "),
        (std::vector<std::string>{"SendEvent: level_finish: level_number 1;level_name Level_1;level_count 2;"
                                  "level 1;level_diff standard;level_loop 1;level_random 0;level_type "
                                  "normal;result win;time " +
                                  time + ";progress 100;"}));
    EXPECT_EQ(platform::Prefs::Instance().GetString("lastLevelStartParams", ""),
              "level_number=2;level_name=Level_2;level_count=2;level=2;level_diff=standard;level_loop=1;"
              "level_random=0;level_type=normal");

    const std::vector<std::string> lines = game.AnalyticsLines();
    // The file holds start, finish and start, in that order. The size is asserted first because
    // the lines are then read by index.
    ASSERT_EQ(lines.size(), 3u);
    const auto first = nlohmann::ordered_json::parse(lines[0]);
    const auto finish = nlohmann::ordered_json::parse(lines[1]);
    const auto second = nlohmann::ordered_json::parse(lines[2]);
    EXPECT_EQ(first["event"], "level_start");
    // Parameters are stored as an array of name and value pairs, so their order is part of the
    // comparison.
    EXPECT_EQ(first["params"], nlohmann::ordered_json::parse(R"([["level_number",1],["level_name","Level_1"],
        ["level_count",1],["level",1],["level_diff","standard"],["level_loop",1],["level_random",0],
        ["level_type","normal"]])"));
    EXPECT_EQ(finish["event"], "level_finish");
    // In the finish event level_diff and result are objects with the enum's name, the value's name
    // and its number, while the start event writes level_diff as a plain string.
    EXPECT_EQ(finish["params"], nlohmann::ordered_json::parse(R"([["level_number",1],["level_name","Level_1"],
        ["level_count",2],["level",1],["level_diff",{"enum":"LevelDifficult","name":"standard","value":0}],
        ["level_loop",1],["level_random",0],["level_type","normal"],
        ["result",{"enum":"LevelResult","name":"win","value":0}],["time",)" +
                                                              time + R"(],["progress",100]])"));
    EXPECT_EQ(second["event"], "level_start");
    EXPECT_EQ(second["params"][2], nlohmann::ordered_json::parse(R"(["level_count",2])"));
}

TEST(LostLevel, KeepsTheStoredLevelAndIsPlayedAgain) {
    E2eGame game(6);
    CaptureLogSink log;
    ScopedLogSink capture(log);
    GameRoot& root = game.Start();
    // No pointer script is set here, so the heroes fight without being moved.
    ASSERT_TRUE(game.StepUntil([&] { return ResultShown(root); }, 60)) << "a waiting player loses level 6";
    EXPECT_EQ(State(root), GameStates::Lose);
    EXPECT_EQ(root.resultWindow->headerLabel->text, "Level\nfailed");
    // The stored level is still 6 when the window opens, and the reload after "Try again" is
    // checked against the same number.
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 6);
    ASSERT_NE(platform::FindPressableButton(game.world(), "NextButton"), nullptr);
    EXPECT_EQ(platform::FindPressableButton(game.world(), "NextButton")->label, "Try again");
    ASSERT_TRUE(platform::PressButton(game.world(), "NextButton"));
    ASSERT_TRUE(game.StepUntil(
        [&, old = platform::Ref<GameRoot>(&root)] { return !old && game.Root() != nullptr; }, 5));
    EXPECT_EQ(LevelBuilder::CurrentLevel(), 6);
    const auto finish = LinesStartingWith(log, "SendEvent: level_finish: ");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_NE(finish[0].find(";result lose;"), std::string::npos) << finish[0];
    // The semicolons on both sides make the match cover the whole value: ";progress 1;" is not
    // found in ";progress 100;".
    EXPECT_NE(finish[0].find(";progress 1;"), std::string::npos) << finish[0];
    // The last start is the replay. Its level_count is 2 although the level is still 6, so a
    // repeated attempt raises the count too.
    EXPECT_NE(LinesStartingWith(log, "SendEvent: level_start: ").back().find("level_count 2;"),
              std::string::npos);
}

// A run asked to stop (a signal) reports the attempt under way as stopped, with its time so far,
// and plays no further frame.
TEST(StoppedRun, ReportsTheAttemptUnderWayAsStoppedAndStepsNoMore) {
    E2eGame game(1);
    app::PlaythroughOptions options;
    // Five levels are allowed, so a single reported outcome shows that the stop ended the whole
    // run and not just the first level. The playthrough is built here because Play offers no way
    // to pass a stop request.
    options.levels = 5;
    long long asked = 0;
    // The first 300 calls answer false and the 301st true. The check for a frameCount of exactly
    // 300 below therefore also pins that the question is asked once per frame, before the frame is
    // played.
    options.stopRequested = [&] { return ++asked > 300; };  // five seconds into level 1
    std::vector<app::LevelOutcome> outcomes;
    app::Playthrough(game.session(), std::move(options)).Run([&](const app::LevelOutcome& o) {
        outcomes.push_back(o);
    });
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].stopped);
    EXPECT_FALSE(outcomes[0].finished);
    EXPECT_EQ(outcomes[0].level, 1);
    EXPECT_GT(outcomes[0].seconds, 1.0f);
    EXPECT_NE(app::Describe(outcomes[0]).find(" stopped "), std::string::npos) << app::Describe(outcomes[0]);
    EXPECT_EQ(game.world().clock().frameCount, 300);
    EXPECT_EQ(PlayerData::Instance().CurrentLevel(), 1) << "a stopped attempt is no win";
}

// Level 14 has three steps: two marches, then the win without a third.
TEST(ThreeStepLevel, MarchesTwiceAndThenWins) {
    E2eGame game(14);
    CaptureLogSink log;
    ScopedLogSink capture(log);
    GameRoot& root = game.Start();
    game.UsePointerFile(WinningScript(14));
    // Start returns with the first battle already under way, so its step and camera position are
    // recorded here. `fighting` starts as true so that the sampler doesn't record that battle
    // again.
    std::vector<int> stepsAtBattle{root.CurrentStep()};
    std::vector<float> cameraAtBattle{platform::Camera::main()->transform().position().y};
    bool fighting = true;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            const bool now = State(root) == GameStates::Game;
            // Records on the change into the Game state, so each later battle adds one entry,
            // taken in its first frame when the camera should have arrived.
            if (now && !fighting) {
                stepsAtBattle.push_back(root.CurrentStep());
                cameraAtBattle.push_back(platform::Camera::main()->transform().position().y);
            }
            fighting = now;
            return State(root) == GameStates::Win;
        },
        90));
    // StepCompleted also follows the last battle, but there it leads to Win and not to another
    // Game.
    EXPECT_EQ(GameStateLines(log),
              (std::vector<std::string>{"Loading", "Game", "StepCompleted", "Game", "StepCompleted", "Game",
                                        "StepCompleted", "Win"}));
    EXPECT_EQ(stepsAtBattle, (std::vector<int>{0, 1, 2}));
    // After the win the step index is one past the last of the three steps, 0 to 2, so it can't be
    // used to index the step data then.
    EXPECT_EQ(root.CurrentStep(), 3);
    // The cameraZ of each step is compared with the camera's y position, the axis it is applied to
    // in the scene.
    const auto& steps = LevelBuilder::CurrentLevelData()->stepData;
    ASSERT_EQ(steps.size(), 3u);
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_NEAR(cameraAtBattle[i], steps[i].cameraZ, 0.01f) << "step " << i;
}

// Level 6: the archer is lifted at once and held while the swordsman dies alone, then put down.
TEST(CarriedHero, IsNeitherHitNorCountedOut) {
    // Must match the time of the second move in the script below, since the length of the watch is
    // worked out from it.
    constexpr double kPutDownAt = 14.0;
    E2eGame game(6);
    GameRoot& root = game.Start();
    Character* archer = game.Unit("Hero Archer 1");
    Character* sword = game.Unit("Hero Sword 1");
    ASSERT_NE(archer, nullptr);
    ASSERT_NE(sword, nullptr);
    const double start = game.Now();
    // Presses on the archer at 0.05 s, has moved him away by 0.40 s, holds him there until 14.00
    // s, then moves him to the enemies and lets go at 14.10 s.
    game.UsePointer(
        "0.05 press-world 2.5 1 -2\n0.40 move-world 2.5 0 1\n14.00 move-world 0 0 -3\n14.10 release\n");
    ASSERT_TRUE(game.StepUntil([&] { return archer->CurrentState() == UnitState::Flying; }, 1));
    const float health = archer->Health();

    ASSERT_TRUE(game.StepUntil([&] { return sword->CurrentState() == UnitState::Death; }, 12));
    // The swordsman has to die before 12 s, which leaves at least two seconds in which the carried
    // archer is the last hero.
    ASSERT_LT(game.Now() - start, kPutDownAt - 2) << "the swordsman should fall well before the archer lands";
    // The watch ends 0.05 s before the put-down. If the swordsman fell at 8.0 s it would run for
    // 5.95 s, to 13.95 s. False is wanted: neither did the battle end nor did the archer leave the
    // Flying state.
    EXPECT_FALSE(game.StepUntil(
        [&] {
            EXPECT_FALSE(archer->CanBeTarget());
            for (Character* unit : game.world().FindObjectsOfType<Character>())
                EXPECT_NE(unit->CurrentTarget.Get(), static_cast<IAttackable*>(archer))
                    << unit->gameObject().name;
            return State(root) != GameStates::Game || archer->CurrentState() != UnitState::Flying;
        },
        kPutDownAt - (game.Now() - start) - 0.05))
        << "the carried archer still counts as a fighter";
    EXPECT_EQ(State(root), GameStates::Game);
    EXPECT_GE(archer->Health(), health);

    // Put down among the enemies, it fights on and is hit again.
    ASSERT_TRUE(game.StepUntil([&] { return archer->CurrentState() != UnitState::Flying; }, 1));
    EXPECT_TRUE(archer->IsAlive());
    // `health` was read just after the lift, so falling below it proves a hit taken since the
    // archer came down.
    ASSERT_TRUE(game.StepUntil([&] { return archer->Health() < health; }, 10));
    EXPECT_TRUE(game.StepUntil([&] { return State(root) == GameStates::Lose; }, 30));
}

// Level 6's script carries the swordsman over the hostage and puts him down beside it.
TEST(Hostage, JoinsOnceAHeroStandsWithinReach) {
    E2eGame game(6);
    GameRoot& root = game.Start();
    Character* hostage = game.Unit("Hostage 1");
    Character* sword = game.Unit("Hero Sword 1");
    ASSERT_NE(hostage, nullptr);
    ASSERT_NE(sword, nullptr);
    const auto& settings = GameSettings::Instance()->HostageSettings;
    EXPECT_EQ(hostage->CurrentState(), UnitState::Hostage);
    EXPECT_EQ(hostage->MeshRenderer->materialPath, settings.Material);

    game.UsePointerFile(WinningScript(6));
    // Set in the same per-frame check that waits for the hostage to change state, so both refer to
    // the same frames.
    bool flownOverInReach = false;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            const float distance = platform::math::Distance(sword->Position(), hostage->Position());
            // ResqueRange comes from the game's settings, so the test uses the same reach as the
            // hostage's own configuration.
            if (sword->CurrentState() == UnitState::Flying && distance <= settings.ResqueRange)
                flownOverInReach = true;
            return hostage->CurrentState() != UnitState::Hostage;
        },
        5));
    EXPECT_TRUE(flownOverInReach) << "carried within reach, the hero did not free it";
    // Checked in the frame in which the hostage changed state: by then the hero has landed and
    // stands within reach. Together with the flag above, this shows that being near isn't enough
    // while he is still carried.
    EXPECT_NE(sword->CurrentState(), UnitState::Flying);
    EXPECT_LE(platform::math::Distance(sword->Position(), hostage->Position()), settings.ResqueRange);
    EXPECT_FALSE(hostage->IsHostage);
    // Joining also swaps the look, from the hostage material checked at the start to the unit's
    // own default one.
    EXPECT_EQ(hostage->MeshRenderer->materialPath, hostage->DefaultMaterial);
    // From then on it fights beside the heroes and, with them, wins the level.
    EXPECT_TRUE(game.StepUntil([&] { return State(root) == GameStates::Win; }, 60));
    EXPECT_NE(hostage->CurrentState(), UnitState::Hostage);
}

}  // namespace
}  // namespace e2e
