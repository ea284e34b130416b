// The lab panel's model: the edited level played by real lab workers in rounds, beside its
// neighbours, and played again once a change has rested; on the lab's fixture catalogue, whose
// first level is a standoff (a hero and an enemy who see two metres stand apart for ever) and whose
// second holds a hostage walled into a crate.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "FlatGround.h"
#include "editor/LevelEditor.h"
#include "editor/LevelLab.h"
#include "lab/Stats.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

class FixtureCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("skyhand-level-lab-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy("assets", assets(), fs::copy_options::recursive);
        for (const auto& scene : fs::directory_iterator("tests/lab/fixture/Scenes"))
            fs::copy_file(scene.path(), assets() / "Scenes" / scene.path().filename());
        fs::copy_file("tests/lab/fixture/Resources/Levels.asset", assets() / "Resources/Levels.asset",
                      fs::copy_options::overwrite_existing);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path assets() const { return dir_ / "assets"; }

    // One model without dice, a stalemate after 5 s: every attempt is short.
    static LevelLabOptions FewSeeds() {
        return {.program = SKYHAND_BINARY,
                .workers = 2,
                .players = {"wait"},
                .firstSeeds = 2,
                .moreSeeds = 1,
                .maxSeeds = 3,
                .settleSeconds = 0.5,
                .stalemate = 5};
    }

    // Follows the level on a clock that stands at `now` until the lab is done (or a minute of wall
    // time has gone, which only a hung worker takes).
    static LabView UntilDone(LevelLab& lab, const LevelEditor& level, double now) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < giveUp) {
            lab.Follow(level, now);
            if (lab.View().state == LabView::State::Done)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return lab.View();
    }

    fs::path dir_;
};

TEST_F(FixtureCatalogue, TheLabPlaysTheEditedLevelInRoundsBesideTheLevelAfterIt) {
    const LevelEditor level(assets(), 1, testing::Flat());
    LevelLab lab(FewSeeds());
    lab.Follow(level, 0);
    EXPECT_EQ(lab.View().state, LabView::State::Settling) << "a level just opened rests first";
    lab.Follow(level, 0.4);
    EXPECT_EQ(lab.View().run, 0);
    lab.Follow(level, 0.6);
    EXPECT_EQ(lab.View().state, LabView::State::Running);

    const LabView view = UntilDone(lab, level, 0.6);
    ASSERT_EQ(view.state, LabView::State::Done);
    EXPECT_EQ(view.error, "");
    EXPECT_EQ(view.run, 1);
    EXPECT_EQ(view.seeds, 3) << "two seeds, then one more, up to the last";
    ASSERT_EQ(view.level.size(), 1u);
    const lab::PlayerStats& wait = view.level[0];
    EXPECT_EQ(wait.player, "wait");
    EXPECT_EQ(wait.attempts, 3);
    EXPECT_EQ(wait.wins, 0);
    EXPECT_EQ(wait.stalemates, 3);
    EXPECT_DOUBLE_EQ(wait.winLow, lab::WilsonInterval(0, 3).low);
    EXPECT_DOUBLE_EQ(wait.winHigh, lab::WilsonInterval(0, 3).high);

    // Every stalemate is listed with a replay command whose recording is there to play.
    ASSERT_EQ(view.problems.size(), 3u);
    for (const LabProblem& problem : view.problems) {
        EXPECT_NE(problem.what.find("stalemate after 5.0 s"), std::string::npos) << problem.what;
        const std::size_t at = problem.replay.find("--replay ");
        ASSERT_NE(at, std::string::npos) << problem.replay;
        const std::string recording =
            problem.replay.substr(at + 9, problem.replay.find(' ', at + 9) - at - 9);
        EXPECT_TRUE(fs::is_regular_file(recording)) << problem.replay;
    }

    // No level before the first; the one after, once, with the first round's seeds.
    EXPECT_EQ(view.beforeLevel, 0);
    EXPECT_FALSE(view.before.has_value());
    EXPECT_EQ(view.afterLevel, 2);
    ASSERT_TRUE(view.after.has_value());
    ASSERT_EQ(view.after->size(), 1u);
    EXPECT_EQ((*view.after)[0].attempts, 2);
    EXPECT_EQ((*view.after)[0].failed, 2) << "its hostage is walled in";
}

TEST_F(FixtureCatalogue, AChangeRestartsTheLabOnTheChangedLevelOnceItHasRested) {
    LevelEditor level(assets(), 1, testing::Flat());
    LevelLab lab(FewSeeds());
    lab.Follow(level, 0);
    lab.Follow(level, 0.6);
    ASSERT_EQ(UntilDone(lab, level, 0.6).run, 1);

    // Two changes close together: one new run, once the second has rested.
    level.Delete("enemysword_1");
    lab.Follow(level, 1.0);
    EXPECT_EQ(lab.View().state, LabView::State::Settling);
    level.Move("herosword_1", 1, -3);
    lab.Follow(level, 1.3);
    lab.Follow(level, 1.7);
    EXPECT_EQ(lab.View().state, LabView::State::Settling) << "the second change rests until 1.8";
    EXPECT_EQ(lab.View().run, 1);
    lab.Follow(level, 1.9);
    EXPECT_EQ(lab.View().run, 2);
    EXPECT_TRUE(lab.View().level.empty()) << "the old level's figures are gone";

    // A change while that run plays: it is let go, and a third one plays the level as it is now.
    level.Undo();
    lab.Follow(level, 2.0);
    const LabView view = UntilDone(lab, level, 3.0);
    ASSERT_EQ(view.state, LabView::State::Done);
    EXPECT_EQ(view.error, "");
    EXPECT_EQ(view.run, 3);
    ASSERT_EQ(view.level.size(), 1u);
    EXPECT_EQ(view.level[0].attempts, 3);
    EXPECT_EQ(view.level[0].wins, 3)
        << "without its enemy the level is won: the run played the changed level";
    EXPECT_TRUE(view.problems.empty());
    ASSERT_TRUE(view.after.has_value()) << "the level after it, played once by the first run, stays";
    EXPECT_EQ((*view.after)[0].attempts, 2);
}

// A level not yet in the catalogue plays at its end, beside the last level, with none after it.
TEST_F(FixtureCatalogue, ANewLevelIsPlayedAtTheCataloguesEndBesideItsLastLevel) {
    LevelEditor level(assets(), 0, testing::Flat());
    level.Place("HeroSword", 0, -3);
    level.Place("EnemySword", 0, -15);
    LevelLab lab(FewSeeds());
    lab.Follow(level, 0);
    lab.Follow(level, 0.6);
    const LabView view = UntilDone(lab, level, 0.6);
    ASSERT_EQ(view.state, LabView::State::Done);
    EXPECT_EQ(view.error, "");
    ASSERT_EQ(view.level.size(), 1u);
    EXPECT_EQ(view.level[0].level, 3);
    EXPECT_EQ(view.level[0].attempts, 3);
    EXPECT_EQ(view.level[0].failed, 0) << "the new level was found and played";
    EXPECT_EQ(view.beforeLevel, 2);
    ASSERT_TRUE(view.before.has_value());
    EXPECT_EQ((*view.before)[0].failed, 2) << "the level before it is the walled hostage";
    EXPECT_EQ(view.afterLevel, 0);
    EXPECT_FALSE(view.after.has_value());
}

TEST(LevelLabPlacement, ALevelSitsInTheCurveByItsIntervalBesideItsNeighbours) {
    const auto stats = [](int wins, int attempts) {
        lab::PlayerStats s;
        s.wins = wins;
        s.attempts = attempts;
        const lab::Interval i = lab::WilsonInterval(wins, attempts);
        s.winLow = i.low;
        s.winHigh = i.high;
        return s;
    };
    const lab::PlayerStats before = stats(160, 200), after = stats(100, 200);
    struct Case {
        int wins;
        bool withBefore, withAfter;
        const char* placement;
    };
    for (const Case& c : {
             Case{130, true, true, "between level 6 and level 8"},
             Case{195, true, true, "easier than level 6"},
             Case{170, true, true, "about as hard as level 6"},
             Case{40, true, true, "harder than level 8"},
             Case{95, true, true, "about as hard as level 8"},
             Case{130, true, false, "after level 6, as the curve goes"},
             Case{130, false, true, "before level 8, as the curve goes"},
             Case{130, false, false, "no neighbours to compare with"},
         }) {
        SCOPED_TRACE(c.placement);
        EXPECT_EQ(LevelLab::Placement(stats(c.wins, 200), c.withBefore ? &before : nullptr, 6,
                                      c.withAfter ? &after : nullptr, 8),
                  c.placement);
    }
}

}  // namespace
}  // namespace editor
