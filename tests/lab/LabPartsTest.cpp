// The lab's statistics, its attempt lines, its summary of attempts and its worker pool.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "lab/AttemptJson.h"
#include "lab/Report.h"
#include "lab/RunLines.h"
#include "lab/Stats.h"
#include "lab/WorkerPool.h"

namespace {

TEST(LabStats, WilsonIntervalsOfKnownCounts) {
    struct Case {
        int wins, trials;
        double low, high;
    };
    // Worked values of the 95 % Wilson score interval.
    const Case cases[] = {{0, 10, 0.0, 0.2775}, {5, 10, 0.2366, 0.7634},   {10, 10, 0.7225, 1.0},
                          {1, 1, 0.2065, 1.0},  {20, 200, 0.0657, 0.1494}, {0, 0, 0.0, 1.0}};
    // For 5 of 10, with z = 1.96, the centre is 0.5 and the half width 0.2634, giving 0.2366 to
    // 0.7634. With no trials nothing is known, so the interval is the whole range 0 to 1 instead
    // of a division by zero.
    for (const Case& c : cases) {
        const lab::Interval ci = lab::WilsonInterval(c.wins, c.trials);
        EXPECT_NEAR(ci.low, c.low, 1e-4) << c.wins << "/" << c.trials;
        EXPECT_NEAR(ci.high, c.high, 1e-4) << c.wins << "/" << c.trials;
    }
}

TEST(LabStats, QuantilesInterpolateBetweenOrderedValues) {
    // An empty list gives 0 rather than an error, so callers need no check of their own.
    EXPECT_EQ(lab::Quantile({}, 0.5), 0);
    EXPECT_EQ(lab::Quantile({7}, 0.25), 7);
    // The values arrive unordered. Sorted they are 1, 2, 3, 4, and the quantile sits at 0.5 * (4 -
    // 1) = 1.5, halfway between 2 and 3.
    EXPECT_EQ(lab::Quantile({4, 1, 3, 2}, 0.5), 2.5);
    EXPECT_EQ(lab::Quantile({4, 1, 3, 2}, 0.0), 1);
    EXPECT_EQ(lab::Quantile({4, 1, 3, 2}, 1.0), 4);
    EXPECT_DOUBLE_EQ(lab::Quantile({10, 20, 30, 40, 50}, 0.25), 20);
}

lab::AttemptResult Sample() {
    // The values are chosen to test the line format: numbers with more digits than a line keeps, a
    // unit name with quotes to escape, and one entry in each list. Later tests search the written
    // line for these values, so a change here has to be made there too.
    lab::AttemptResult a;
    a.spec = {3, "script:tests/e2e/scripts/Level_{level}.pointer", 17};
    a.name = "Level_3";
    a.result = "lost";
    a.time = 41.2666666667;
    a.frames = 2518;
    a.heroesLeft = 0;
    a.enemiesLeft = 2;
    a.drops = 1;
    a.failed.push_back({"stacked", 1200, 18.3000001, "Hero \"Sword\" 1", "shares a point"});
    a.heroDeaths = {{1.234f, -8.5f}};
    a.landings = {{0.5f, -7.25f}};
    a.recording = "recordings/Level_3-script-17.session";
    return a;
}

TEST(LabAttemptLine, ReadsBackToTheSameBytesWithRoundedNumbers) {
    const std::string line = lab::ToJsonLine(Sample());
    // Times keep three decimals and points two, so 41.2666666667 becomes 41.267 and 1.234 becomes
    // 1.23, while -8.5 gets no padding.
    EXPECT_NE(line.find("\"time\":41.267,"), std::string::npos) << line;
    EXPECT_NE(line.find("\"hero_deaths\":[[1.23,-8.5]]"), std::string::npos) << line;
    // Each attempt must stay on one line, because a reader takes the file line by line.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_TRUE(line.starts_with("{\"level\":3,\"name\":\"Level_3\",\"player\":")) << "keys in a fixed order";
    const lab::AttemptResult back = lab::FromJsonLine(line, "test");
    EXPECT_EQ(back.spec, Sample().spec);
    EXPECT_EQ(back.failed.at(0).unit, "Hero \"Sword\" 1");
    // The texts are compared, not the fields, because writing has already dropped digits. Rounding
    // a rounded number must change nothing, so a second pass gives the same bytes.
    EXPECT_EQ(lab::ToJsonLine(back), line);
}

TEST(LabAttemptLine, ABadLineNamesWhereItIs) {
    // In turn: no text at all, an object with keys missing, text that is not JSON, and a value of
    // the wrong type.
    for (const char* bad : {"", "{\"level\":1}", "not json", "{\"level\":\"one\",\"name\":\"x\"}"}) {
        try {
            lab::FromJsonLine(bad, "run/attempts.jsonl:7");
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const std::runtime_error& e) {
            // The caller passes in the place, and each error must start with it, whichever stage
            // of reading failed.
            EXPECT_TRUE(std::string(e.what()).starts_with("run/attempts.jsonl:7: ")) << e.what();
        }
    }
}

// Shard lines may come from another machine: every value is checked before a merge uses it.
TEST(LabAttemptLine, AValueOutOfItsKindOrRangeIsRefusedNamingTheField) {
    const std::string good = lab::ToJsonLine(Sample());
    // Makes a bad line from the good one by replacing the first match. The match is checked
    // because a pattern that no longer occurs would leave the line valid and the case would test
    // nothing. Patterns use the written form, such as 41.267, not the value in Sample.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string line = good;
        const auto at = line.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? line : line.replace(at, from.size(), to);
    };
    const struct {
        const char* name;
        std::string line;
        const char* field;
    } cases[] = {
        {"level 0", with("\"level\":3", "\"level\":0"), "\"level\": expected a whole number from 1"},
        {"level as a fraction", with("\"level\":3", "\"level\":3.5"), "\"level\": expected a whole number"},
        {"level past int", with("\"level\":3", "\"level\":4294967296"), "\"level\": expected a whole number"},
        {"negative seed", with("\"seed\":17", "\"seed\":-1"),
         "\"seed\": expected a whole number of 0 or more"},
        {"unknown result", with("\"result\":\"lost\"", "\"result\":\"sideways\""),
         "\"result\": expected won, lost, stalemate, timeout or error"},
        {"frames as a fraction", with("\"frames\":2518", "\"frames\":2518.5"),
         "\"frames\": expected a whole"},
        {"negative heroes", with("\"heroes_left\":0", "\"heroes_left\":-2"), "\"heroes_left\": expected"},
        {"drops past int", with("\"drops\":1", "\"drops\":1e300"), "\"drops\": expected a whole"},
        {"time as a text", with("\"time\":41.267", "\"time\":\"soon\""), "\"time\": expected a number"},
        {"negative time", with("\"time\":41.267", "\"time\":-1"), "\"time\": expected a number"},
        {"a point no float holds", with("[0.5,-7.25]", "[1e300,-7.25]"),
         "\"landings[0]\": expected a number"},
        {"a point of one number", with("[0.5,-7.25]", "[0.5]"), "\"landings[0]\": expected a point"},
        {"failed frame as a fraction", with("\"frame\":1200", "\"frame\":0.5"), "\"failed[0].frame\""},
        {"a control character in a name", with("\"name\":\"Level_3\"", "\"name\":\"Level_\\u001b[2J\""),
         "\"name\": expected a text without control characters"},
        {"a recording outside its folder",
         with("recordings/Level_3-script-17.session", "recordings/../../x.session"),
         "\"recording\": expected \"recordings/\" and a plain file name"},
        {"a recording at an absolute path", with("recordings/Level_3-script-17.session", "/tmp/x.session"),
         "\"recording\": expected"},
        {"a recording that is the folder", with("recordings/Level_3-script-17.session", "recordings/.."),
         "\"recording\": expected"},
        {"not an object", "[1,2,3]", "not an attempt line"},
    };
    for (const auto& c : cases) {
        try {
            lab::FromJsonLine(c.line, "shard/attempts.jsonl:4");
            ADD_FAILURE() << c.name << " accepted: " << c.line;
        } catch (const std::runtime_error& e) {
            // Fields inside lists are named with their index, such as landings[0], so the message
            // leads to the exact entry.
            EXPECT_TRUE(std::string(e.what()).starts_with(std::string("shard/attempts.jsonl:4: ") + c.field))
                << c.name << ": " << e.what();
        }
    }
}

TEST(LabSummary, CountsEachLevelAndPlayer) {
    std::vector<lab::AttemptResult> attempts;
    const struct {
        const char* player;
        const char* result;
        double time;
        int heroes;
        bool failed;
    } rows[] = {{"greedy", "won", 30, 2, false},
                {"greedy", "won", 50, 1, false},
                {"greedy", "lost", 10, 0, true},
                {"greedy", "stalemate", 90, 1, false},
                {"wait", "lost", 20, 0, false}};
    // Every attempt gets its own seed, so no two rows describe the same game.
    std::uint64_t seed = 1;
    for (const auto& r : rows) {
        lab::AttemptResult a;
        a.spec = {1, r.player, seed++};
        a.name = "Level_1";
        a.result = r.result;
        a.time = r.time;
        a.heroesLeft = r.heroes;
        if (r.failed)
            a.failed.push_back({"off-mesh", 5, 0.1, "u", "d"});
        attempts.push_back(a);
    }
    const auto stats = lab::Summarise(attempts);
    // Attempts are grouped by level and player: five rows on one level with two players make two
    // entries. The assertion stops the test before the entries are indexed.
    ASSERT_EQ(stats.size(), 2u);
    const lab::PlayerStats& greedy = stats[0];
    EXPECT_EQ(greedy.player, "greedy");
    EXPECT_EQ(greedy.attempts, 4);
    EXPECT_EQ(greedy.wins, 2);
    EXPECT_EQ(greedy.stalemates, 1);
    // Counts attempts with at least one failed check, whatever their result; here it is the lost
    // one.
    EXPECT_EQ(greedy.failed, 1);
    // The stalemate's 90 is left out, so the median is taken over 10, 30 and 50. With it the
    // median would be 40, as it would be over the wins alone.
    EXPECT_EQ(greedy.timeMedian, 30) << "the median of the attempts that ended with a result";
    // The two wins had 2 and 1 heroes left, so the mean is 1.5. Over all four attempts it would be
    // 1.
    EXPECT_EQ(greedy.heroesLeft, 1.5) << "the mean over the won attempts";
    // The stalemate still counts as a trial, so the interval is for 2 wins in 4, not in 3.
    EXPECT_NEAR(greedy.winLow, lab::WilsonInterval(2, 4).low, 1e-12);
    EXPECT_EQ(stats[1].wins, 0);
}

}  // namespace

namespace {

// Workers here are small shell loops: they answer "done JOB" and die on the job "die".
lab::WorkerPoolOptions ShellWorkers(int workers) {
    lab::WorkerPoolOptions pool;
    pool.program = "/bin/sh";
    // This is the pool's protocol: one job per line on standard input, one answer line on standard
    // output. The loop ends by itself when its input is closed, because read then fails.
    pool.arguments = {"-c", "while read job; do [ \"$job\" = die ] && exit 1; echo \"done $job\"; done"};
    pool.workers = workers;
    // The process id in the folder name keeps test runs going on at the same time from sharing
    // logs.
    pool.logDir = std::filesystem::temp_directory_path() / ("skyhand-lab-pool-" + std::to_string(::getpid()));
    return pool;
}

TEST(LabWorkerPool, AnswersComeBackInJobOrderWhateverTheWorkerCount) {
    std::vector<std::string> jobs;
    for (int i = 0; i < 40; ++i)
        jobs.push_back(std::to_string(i));
    // One worker gives the plain sequence; with several, answers can arrive out of order and have
    // to be put back at the index of their job.
    for (int workers : {1, 3, 8}) {
        std::size_t calls = 0;
        // The callback must run once for each answer with a count that rises by one, 1 to 40, in
        // that order.
        const auto answers =
            lab::RunJobs(jobs, ShellWorkers(workers), [&](std::size_t done) { EXPECT_EQ(done, ++calls); });
        ASSERT_EQ(answers.size(), jobs.size());
        for (std::size_t i = 0; i < jobs.size(); ++i)
            EXPECT_EQ(answers[i].value_or("none"), "done " + jobs[i]) << workers << " workers";
        EXPECT_EQ(calls, jobs.size());
    }
}

TEST(LabWorkerPool, AWorkerThatDiesCostsOnlyItsJob) {
    // With one worker, the jobs after each "die" can be answered only if the pool starts a new
    // worker in place of the dead one. Two deaths show that this works more than once, and with
    // two workers that losing both does not end the run.
    const std::vector<std::string> jobs{"a", "die", "b", "die", "c", "d"};
    for (int workers : {1, 2}) {
        const auto answers = lab::RunJobs(jobs, ShellWorkers(workers), [](std::size_t) {});
        ASSERT_EQ(answers.size(), jobs.size());
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            // A job whose worker died has an empty answer at its own index, so the answers after
            // it do not shift.
            if (jobs[i] == "die")
                EXPECT_FALSE(answers[i].has_value()) << i;
            else
                EXPECT_EQ(answers[i].value_or("none"), "done " + jobs[i]) << workers << " workers, job " << i;
        }
    }
}

// Asked to stop, the pool hands out no more jobs and returns once the jobs being played have
// answered: those keep their answers, the rest have none.
TEST(LabWorkerPool, AStoppedPoolFinishesTheJobsInHandAndPlaysNoMore) {
    std::vector<std::string> jobs;
    for (int i = 0; i < 40; ++i)
        jobs.push_back(std::to_string(i));
    for (int workers : {1, 3}) {
        std::size_t answered = 0;
        lab::WorkerPoolOptions pool = ShellWorkers(workers);
        // The condition reads the count that the progress callback below updates, so it turns true
        // after the fifth answer. It holds a reference to the local counter, which must outlive
        // the run.
        pool.stop = [&] { return answered >= 5; };
        const auto answers = lab::RunJobs(jobs, pool, [&](std::size_t done) { answered = done; });
        ASSERT_EQ(answers.size(), jobs.size());
        std::size_t played = 0;
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            if (answers[i]) {
                ++played;
                EXPECT_EQ(*answers[i], "done " + jobs[i]);
            }
        }
        // The stop cannot be seen before five answers are in, so fewer would mean that an answer
        // was lost.
        EXPECT_GE(played, 5u) << workers << " workers";
        // Up to one answer a worker comes in before the stop is seen, then one job a worker in hand.
        EXPECT_LE(played, 4u + 2 * workers) << "only the jobs in hand when it stopped are finished";
        // At most 10 of the 40 jobs are played, so the last one is never handed out.
        EXPECT_FALSE(answers.back().has_value());
    }
}

// A worker that dies while it plays the one game of a model without dice costs that game's seed
// only: the game is played once more for the next seed, whose line stands for the rest.
TEST(LabRunLines, ALostSeedlessGameCostsOnlyItsOwnSeed) {
    std::vector<lab::AttemptSpec> attempts;
    for (std::uint64_t seed = 1; seed <= 3; ++seed)
        attempts.push_back({4, "random", seed});
    for (std::uint64_t seed = 1; seed <= 3; ++seed)
        attempts.push_back({4, "wait", seed});
    // The waiting player uses no dice, so its three seeds would play the same game and are planned
    // as one. Each random seed needs its own, which makes 3 + 1 games.
    const lab::RunGames run = lab::PlanGames(attempts);
    ASSERT_EQ(run.games.size(), 4u) << "three random games and one waiting game";
    // The shared game runs under the first of its seeds.
    EXPECT_EQ(run.games[3], (lab::AttemptSpec{4, "wait", 1}));

    auto line = [](const lab::AttemptSpec& spec) {
        lab::AttemptResult a;
        a.spec = spec;
        a.name = "Level_4";
        a.result = "won";
        return lab::ToJsonLine(a);
    };
    // Random seed 2 and the waiting game died with their workers.
    const std::vector<std::optional<std::string>> answers{line(run.games[0]), std::nullopt,
                                                          line(run.games[2]), std::nullopt};
    std::vector<lab::AttemptSpec> playedAgain;
    const auto lines = lab::LinesFor(
        run, answers,
        [&](const lab::AttemptSpec& spec) {
            // Stands in for playing a game again: it records which attempt was asked for and
            // answers as a worker would.
            playedAgain.push_back(spec);
            return std::optional<std::string>(line(spec));
        },
        "lab-out/logs");
    ASSERT_EQ(lines.size(), 6u);
    // Results follow the order of the attempts, not of the games. Random seed 2 and waiting seed 1
    // are lost with their workers; waiting seeds 2 and 3 both take the result of the game that was
    // played again.
    const char* results[] = {"won", "error", "won", "error", "won", "won"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each line carries the seed of its own attempt even when the result comes from another
        // seed's game, as for waiting seed 3.
        EXPECT_EQ(lines[i].spec, attempts[i]) << i;
        EXPECT_EQ(lines[i].result, results[i]) << i;
    }
    // The error line has a failed entry that names the log folder, so a reader of the results
    // knows where to look for the dead worker's output.
    EXPECT_NE(lines[1].failed.at(0).detail.find("lab-out/logs"), std::string::npos);
    ASSERT_EQ(playedAgain.size(), 1u) << "the waiting game is played once more, for seed 2 and 3 alike";
    // The lost random game is not played again, because no other seed depends on it.
    EXPECT_EQ(playedAgain[0], (lab::AttemptSpec{4, "wait", 2}));
}

}  // namespace
