// Whole runs of `skyhand lab`: the same attempts give the same bytes however they are spread over
// workers or shards, and a fixture catalogue's walled unit and stalemate are reported with
// replays that reproduce them and a report that says so in numbers.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "lab/AttemptJson.h"
#include "lab/RunIdentity.h"
#include "lab/Stats.h"
#include "tests/lab/LabReportReader.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs a shell command line in `dir`, its standard error left to the test's log.
Outcome Shell(const std::string& command, const fs::path& dir = fs::current_path()) {
    Outcome run;
    const std::string line = "cd '" + dir.string() + "' && " + command;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> chunk;
    while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr)
        run.out += chunk.data();
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Lab(const std::string& arguments) {
    return std::string(SKYHAND_BINARY) + " lab " + arguments;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TempDir {
public:
    TempDir()
        : path_(fs::temp_directory_path() /
                ("skyhand-lab-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    static inline int counter_ = 0;
    fs::path path_;
};

// Level 2 (two steps), with the models that use the dice (a human one among them) and one that
// does not.
const std::string kRun = "2 --players random,greedy,wait,human-casual --seeds 3";

TEST(LabRun, TheSameAttemptsGiveTheSameLinesOnAnyNumberOfWorkers) {
    TempDir dir;
    const Outcome three = Shell(Lab(kRun + " --jobs 3 --out " + (dir.path() / "a").string()));
    const Outcome one = Shell(Lab(kRun + " --jobs 1 --out " + (dir.path() / "b").string()));
    ASSERT_EQ(three.status, 0) << three.out;
    ASSERT_EQ(one.status, 0) << one.out;
    const std::string lines = Read(dir.path() / "a" / "attempts.jsonl");
    EXPECT_EQ(lines, Read(dir.path() / "b" / "attempts.jsonl"));
    const auto attempts = lab::ReadAttempts((dir.path() / "a" / "attempts.jsonl").string());
    ASSERT_EQ(attempts.size(), 12u);

    // One attempt alone, in a fresh lab, is the same line again.
    const Outcome single =
        Shell(Lab("2 --players greedy --seed 2 --jobs 1 --out " + (dir.path() / "c").string()));
    ASSERT_EQ(single.status, 0) << single.out;
    std::istringstream all(lines);
    std::string line, greedy2;
    while (std::getline(all, line)) {
        if (line.find("\"player\":\"greedy\",\"seed\":2,") != std::string::npos)
            greedy2 = line + "\n";
    }
    EXPECT_EQ(Read(dir.path() / "c" / "attempts.jsonl"), greedy2);

    // The waiting player rolls no dice: played once for three seeds, its line for seed 3 is the
    // one seed 3 plays alone.
    const Outcome seeds =
        Shell(Lab("2 --players wait --seeds 3 --jobs 1 --out " + (dir.path() / "d").string()));
    const Outcome alone =
        Shell(Lab("2 --players wait --seed 3 --jobs 1 --out " + (dir.path() / "e").string()));
    ASSERT_EQ(seeds.status, 0) << seeds.out;
    ASSERT_EQ(alone.status, 0) << alone.out;
    const std::string waits = Read(dir.path() / "d" / "attempts.jsonl");
    EXPECT_TRUE(waits.ends_with(Read(dir.path() / "e" / "attempts.jsonl"))) << waits;
}

TEST(LabRun, ThreeShardsMergedEqualTheWholeRun) {
    TempDir dir;
    const Outcome whole = Shell(Lab(kRun + " --jobs 2 --out " + (dir.path() / "whole").string()));
    ASSERT_EQ(whole.status, 0) << whole.out;
    std::string shards;
    for (int i = 1; i <= 3; ++i) {
        const fs::path out = dir.path() / ("shard" + std::to_string(i));
        const Outcome shard =
            Shell(Lab(kRun + " --jobs 1 --shard " + std::to_string(i) + "/3 --out " + out.string()));
        ASSERT_EQ(shard.status, 0) << shard.out;
        EXPECT_EQ(lab::ReadAttempts((out / "attempts.jsonl").string()).size(), 4u) << "shard " << i;
        shards += " " + out.string();
    }
    const Outcome merged =
        Shell(Lab("merge" + shards + " --out " + (dir.path() / "merged").string() + " 2>&1"));
    ASSERT_EQ(merged.status, 0) << merged.out;
    EXPECT_EQ(Read(dir.path() / "merged" / "attempts.jsonl"), Read(dir.path() / "whole" / "attempts.jsonl"));
    EXPECT_EQ(merged.out.find("not given"), std::string::npos) << merged.out;

    // Merged without its second shard, the run is said to be incomplete, naming the shard.
    const Outcome partial =
        Shell(Lab("merge " + (dir.path() / "shard1").string() + " " + (dir.path() / "shard3").string() +
                  " --out " + (dir.path() / "partial").string() + " 2>&1"));
    ASSERT_EQ(partial.status, 0) << partial.out;
    EXPECT_NE(partial.out.find("has 3 shards; not given: shard 2."), std::string::npos) << partial.out;

    // The two reports differ only in the command that made them.
    const auto a = lab_test::ReadReport((dir.path() / "whole" / "report.html").string());
    const auto b = lab_test::ReadReport((dir.path() / "merged" / "report.html").string());
    ASSERT_EQ(a.rows.size(), 4u);
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        EXPECT_EQ(a.rows[i].player, b.rows[i].player);
        EXPECT_EQ(a.rows[i].values, b.rows[i].values);
    }
    EXPECT_EQ(a.totals, b.totals);
    EXPECT_EQ(a.mapCounts, b.mapCounts);
}

// Shard folders may come from other machines: a merge reads and writes only inside its folders,
// never blocks on what it reads, and joins only the shards of one run.
TEST(LabMerge, RefusesShardsItCannotTrust) {
    lab::AttemptResult attempt;
    attempt.spec = {1, "random", 4};
    attempt.name = "Level_1";
    attempt.result = "won";
    attempt.time = 12.5;
    attempt.frames = 900;
    lab::RunIdentity run;
    run.levels = {1};
    run.players = {"random"};
    run.seedCount = 20;
    run.timeLimit = 180;
    run.stalemate = 30;
    run.shards = 2;
    run.shard = 1;
    const auto shard = [&](const fs::path& dir, const lab::AttemptResult& a) {
        fs::create_directories(dir);
        std::ofstream(dir / "attempts.jsonl") << lab::ToJsonLine(a) << "\n";
        lab::WriteRunIdentity(dir, run);
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path& a, const fs::path& b)> make;
        const char* message;
    };
    const Case cases[] = {
        {"a recording outside the shard",
         [&](const fs::path& a, const fs::path&) {
             std::ofstream(a.parent_path() / "escape.session") << "x";
             std::ofstream(a / "attempts.jsonl")
                 << R"({"level":1,"name":"Level_1","player":"random","seed":4,"result":"won","time":1,)"
                 << R"("frames":1,"heroes_left":1,"enemies_left":0,"drops":0,"failed":[],"hero_deaths":[],)"
                 << R"("landings":[],"recording":"recordings/../../escape.session"})"
                 << "\n";
         },
         "\"recording\": expected \"recordings/\" and a plain file name"},
        {"a recording that is a link",
         [&](const fs::path& a, const fs::path&) {
             lab::AttemptResult recorded = attempt;
             recorded.recording = "recordings/Level_1-random-4.session";
             shard(a, recorded);
             fs::create_directories(a / "recordings");
             fs::create_symlink("/etc/hostname", a / recorded.recording);
         },
         "is not a regular file"},
        {"attempts that are a FIFO",
         [&](const fs::path& a, const fs::path&) {
             fs::remove(a / "attempts.jsonl");
             ASSERT_EQ(::mkfifo((a / "attempts.jsonl").c_str(), 0600), 0);
         },
         "attempts.jsonl: not a regular file"},
        {"attempts that are endless",
         [&](const fs::path& a, const fs::path&) {
             fs::remove(a / "attempts.jsonl");
             fs::create_symlink("/dev/zero", a / "attempts.jsonl");
         },
         "attempts.jsonl: not a regular file"},
        {"attempts that are a folder",
         [&](const fs::path& a, const fs::path&) {
             fs::remove(a / "attempts.jsonl");
             fs::create_directories(a / "attempts.jsonl");
         },
         "attempts.jsonl: not a regular file"},
        {"a level past the catalogue",
         [&](const fs::path& a, const fs::path&) {
             lab::AttemptResult far = attempt;
             far.spec.level = 999;
             shard(a, far);
         },
         "level 999 is not in the catalogue"},
        {"shards of two runs",
         [&](const fs::path&, const fs::path& b) {
             lab::RunIdentity other = run;
             other.stalemate = 10;
             other.shard = 2;
             lab::WriteRunIdentity(b, other);
         },
         "the folders come from different runs: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path a = dir.path() / "a", b = dir.path() / "b";
        shard(a, attempt);
        lab::AttemptResult second = attempt;
        second.spec.seed = 5;
        shard(b, second);
        c.make(a, b);
        const Outcome merged = Shell(Lab("merge " + a.string() + " " + b.string() + " --out " +
                                         (dir.path() / "out").string() + " 2>&1"));
        EXPECT_EQ(merged.status, 2) << merged.out;
        EXPECT_NE(merged.out.find(c.message), std::string::npos) << merged.out;
        EXPECT_FALSE(fs::exists(dir.path() / "out" / "attempts.jsonl")) << "merged anyway";
    }

    // The refusal of two runs names each folder's run.
    TempDir dir;
    shard(dir.path() / "a", attempt);
    run.timeLimit = 60;
    run.shard = 2;
    shard(dir.path() / "b", attempt);
    const Outcome merged =
        Shell(Lab("merge " + (dir.path() / "a").string() + " " + (dir.path() / "b").string() + " --out " +
                  (dir.path() / "out").string() + " 2>&1"));
    EXPECT_NE(merged.out.find((dir.path() / "b").string() + " to run " + run.Id() +
                              " (levels 1, players random, seeds 1-20, shard 2 of 2)"),
              std::string::npos)
        << merged.out;
}

// Copies the shipped assets into `root` and puts a fixture's scenes and catalogue over them.
void InstallFixture(const fs::path& root, const fs::path& fixture) {
    fs::copy("assets", root / "assets", fs::copy_options::recursive);
    for (const auto& scene : fs::directory_iterator(fixture / "Scenes"))
        fs::copy_file(scene.path(), root / "assets/Scenes" / scene.path().filename());
    fs::copy_file(fixture / "Resources/Levels.asset", root / "assets/Resources/Levels.asset",
                  fs::copy_options::overwrite_existing);
}

// A catalogue of two fixture levels over the shipped assets: in "Lab_Standoff" a hero and an
// enemy who see only two metres stand far apart for ever; in "Lab_Walled" a hostage stands
// inside a crate the level puts on top of it.
class FixtureCatalogue : public ::testing::Test {
protected:
    void SetUp() override { InstallFixture(root_.path(), "tests/lab/fixture"); }
    TempDir root_;
};

// A fixture catalogue whose levels are both "Lab_Bait": two heroes march at once on a bomber that
// guards two swordsmen. The second is played, as a level after the first has no start overlay.
class HumanFixture : public ::testing::Test {
protected:
    void SetUp() override { InstallFixture(root_.path(), "tests/lab/fixture-human"); }
    TempDir root_;
};

TEST_F(FixtureCatalogue, TheWalledUnitAndTheStalemateAreReportedWithReplaysThatReproduceThem) {
    const Outcome run =
        Shell(Lab("--assets assets --players wait --seeds 2 --stalemate 5 --jobs 2 --out out"), root_.path());
    EXPECT_EQ(run.status, 1) << "a failed check fails the run\n" << run.out;
    EXPECT_NE(run.out.find("FAILED Lab_Walled wait seed 1"), std::string::npos) << run.out;

    const auto attempts = lab::ReadAttempts((root_.path() / "out/attempts.jsonl").string());
    ASSERT_EQ(attempts.size(), 4u);
    for (const lab::AttemptResult& a : attempts) {
        SCOPED_TRACE(a.name + " seed " + std::to_string(a.spec.seed));
        if (a.name == "Lab_Standoff") {
            EXPECT_EQ(a.result, "stalemate");
            EXPECT_TRUE(a.failed.empty()) << "a stalemate is a warning, not a failed check";
            EXPECT_NEAR(a.time, 5.0, 0.05);
            EXPECT_EQ(a.heroesLeft, 1);
            EXPECT_EQ(a.enemiesLeft, 1);
        } else {
            ASSERT_EQ(a.failed.size(), 1u);
            EXPECT_EQ(a.failed[0].check, "inside-obstacle");
            EXPECT_EQ(a.failed[0].unit, "Walled Hostage");
            EXPECT_NE(a.failed[0].detail.find("Crate"), std::string::npos);
        }
        // The recording replays to the same game, frame by frame, to the attempt's end.
        ASSERT_FALSE(a.recording.empty());
        const Outcome replay =
            Shell(std::string(SKYHAND_BINARY) + " --assets assets --headless --replay out/" + a.recording,
                  root_.path());
        EXPECT_EQ(replay.status, 0) << replay.out;
        EXPECT_NE(replay.out.find("replay matched " + std::to_string(a.frames) + " frames"),
                  std::string::npos)
            << replay.out;
    }

    // The report holds the same numbers, and the replay commands it shows work as written.
    const auto report = lab_test::ReadReport((root_.path() / "out/report.html").string());
    EXPECT_EQ(report.totals.at("attempts"), 4);
    EXPECT_EQ(report.totals.at("wins"), 2);
    EXPECT_EQ(report.totals.at("failed"), 2);
    EXPECT_EQ(report.totals.at("stalemates"), 2);
    const lab_test::ReportRow* standoff = lab_test::FindRow(report, 1, "wait");
    const lab_test::ReportRow* walled = lab_test::FindRow(report, 2, "wait");
    ASSERT_NE(standoff, nullptr);
    ASSERT_NE(walled, nullptr);
    EXPECT_EQ(standoff->values.at("attempts"), 2);
    EXPECT_EQ(standoff->values.at("wins"), 0);
    EXPECT_EQ(standoff->values.at("stalemates"), 2);
    EXPECT_EQ(standoff->values.at("failed"), 0);
    {
        // No attempt of the standoff ended with a result: it has no time to show.
        const std::string html = Read(root_.path() / "out/report.html");
        const std::size_t row = html.find("<tr class=\"stat\" data-level=\"1\"");
        ASSERT_NE(row, std::string::npos);
        const std::string cells = html.substr(row, html.find("</tr>", row) - row);
        EXPECT_NE(cells.find("data-key=\"time-median\" data-value=\"0\">—</td>"), std::string::npos) << cells;
    }
    EXPECT_EQ(walled->values.at("wins"), 2);
    EXPECT_EQ(walled->values.at("failed"), 2);
    EXPECT_EQ(walled->values.at("win-rate"), 1);
    EXPECT_NEAR(walled->values.at("win-low"), lab::WilsonInterval(2, 2).low, 1e-5);
    EXPECT_NEAR(walled->values.at("time-median"), attempts[2].time, 1e-3);
    EXPECT_EQ(walled->values.at("heroes-left"), 2);
    ASSERT_EQ(report.failures.size(), 2u);
    EXPECT_EQ(report.failures[0].at("check"), "inside-obstacle");
    EXPECT_EQ(report.failures[0].at("frame"), std::to_string(attempts[2].failed[0].frame));
    EXPECT_EQ(report.stalemates.size(), 2u);
    // They also run the battlefield checks: the walled hostage shows again at its frame.
    int replays = 0;
    for (const std::string& command : report.commands) {
        if (!command.starts_with("skyhand --assets assets --headless --replay "))
            continue;
        ++replays;
        const Outcome replay = Shell(SKYHAND_BINARY + command.substr(7), root_.path());
        if (command.find("Lab_Walled") != std::string::npos) {
            EXPECT_EQ(replay.status, 1) << command << "\n" << replay.out;
            EXPECT_NE(replay.out.find("frame " + std::to_string(attempts[2].failed[0].frame) +
                                      ": 'Walled Hostage' at (4, 0.1, -8) stands inside obstacle 'Crate'"),
                      std::string::npos)
                << replay.out;
        } else {
            EXPECT_EQ(replay.status, 0) << command << "\n" << replay.out;
            EXPECT_NE(replay.out.find("battlefield checks: 0 problems"), std::string::npos) << replay.out;
        }
    }
    EXPECT_EQ(replays, 4) << "one for each failed check and each stalemate";
}

}  // namespace

namespace {

// The waiting player's game is a problem on both fixture levels (a stalemate, a walled unit): its
// recording must not carry the seed a shard first played it for.
TEST_F(FixtureCatalogue, ShardsEqualTheWholeRunAlsoWhenTheWaitingGameIsAProblem) {
    const std::string run = "--assets assets --players wait --seeds 4 --stalemate 5 --jobs 1";
    Shell(Lab(run + " --out whole"), root_.path());
    Shell(Lab(run + " --shard 1/2 --out s1"), root_.path());
    Shell(Lab(run + " --shard 2/2 --out s2"), root_.path());
    Shell(Lab("merge s1 s2 --out merged"), root_.path());
    const std::string whole = Read(root_.path() / "whole/attempts.jsonl");
    ASSERT_EQ(lab::ReadAttempts((root_.path() / "whole/attempts.jsonl").string()).size(), 8u);
    EXPECT_EQ(Read(root_.path() / "merged/attempts.jsonl"), whole);
}

// Every kind of problem the lab reports shows again in the replay command it prints, with the same
// limits: here the time bound, which the standoff reaches before it could stalemate.
TEST_F(FixtureCatalogue, TheReplayCommandFindsTheTimeBoundToo) {
    const Outcome run =
        Shell(Lab("1 --assets assets --players wait --seeds 1 --time-limit 2 --out out"), root_.path());
    EXPECT_EQ(run.status, 1) << run.out;
    const auto attempts = lab::ReadAttempts((root_.path() / "out/attempts.jsonl").string());
    ASSERT_EQ(attempts.size(), 1u);
    ASSERT_EQ(attempts[0].failed.size(), 1u);
    EXPECT_EQ(attempts[0].failed[0].check, "time-bound");
    const auto report = lab_test::ReadReport((root_.path() / "out/report.html").string());
    int replays = 0;
    for (const std::string& command : report.commands) {
        if (!command.starts_with("skyhand --assets assets --headless --replay "))
            continue;
        ++replays;
        EXPECT_NE(command.find("--time-limit 2"), std::string::npos) << command;
        const Outcome replay = Shell(SKYHAND_BINARY + command.substr(7), root_.path());
        EXPECT_EQ(replay.status, 1) << command << "\n" << replay.out;
        EXPECT_NE(replay.out.find("frame " + std::to_string(attempts[0].failed[0].frame) + ": time-bound: "),
                  std::string::npos)
            << replay.out;
    }
    EXPECT_EQ(replays, 1);
}

}  // namespace

namespace {

// A skilled player sees the bomber guarding its swordsmen and drops one hero beside it while the
// heroes are still on their way: the finger follows the walking hero to press on it, as a
// person's eye does, and a press that misses is tried again at once rather than after a rest.
TEST_F(HumanFixture, ASkilledPlayerBaitsTheGuardingBomberWithAWalkingHero) {
    Shell(Lab("2 --assets assets --players human-skilled --seeds 6 --jobs 2 --recordings none --out out"),
          root_.path());
    const auto attempts = lab::ReadAttempts((root_.path() / "out/attempts.jsonl").string());
    ASSERT_EQ(attempts.size(), 6u);
    for (const lab::AttemptResult& a : attempts) {
        SCOPED_TRACE("seed " + std::to_string(a.spec.seed));
        ASSERT_FALSE(a.landings.empty()) << "no press took a hero";
        EXPECT_LT(glm::length(a.landings[0] - platform::Vector2(0, -15.5f)), 2.5f)
            << "the first drop is no bait: " << a.landings[0].x << ", " << a.landings[0].y;
    }
}

}  // namespace
