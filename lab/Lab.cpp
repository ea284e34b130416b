/*
 * Runs the lab command: it plans attempts, has worker processes play them and publishes the
 * results. One entry point serves three roles: the parent run, a worker that takes jobs from
 * standard input and answers on standard output, and the merge of earlier output folders. Parent
 * and worker agree on a job line of level, seed and player split by tabs, answered by one line of
 * JSON. A run and a merge both end in Publish, which sorts the attempts, writes the files and
 * prints the summary. The exit status is 0 for success, 1 for failed checks and 2 for an error.
 */
#include "lab/Lab.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>

#include "app/AssetsLocation.h"
#include "app/CommandLineChecks.h"
#include "app/ScratchDataDir.h"
#include "lab/Attempt.h"
#include "lab/AttemptJson.h"
#include "lab/Figures.h"
#include "lab/LevelMap.h"
#include "lab/Report.h"
#include "lab/RunIdentity.h"
#include "lab/RunLines.h"
#include "lab/WorkerPool.h"
#include "lab/checks/LevelChecks.h"
#include "lab/players/PlayerModel.h"
#include "levels/LevelBuilder.h"
#include "platform/files/AtomicFile.h"
#include "platform/input/PointerScript.h"
#include "platform/log/Printable.h"

namespace lab {
namespace {

namespace fs = std::filesystem;

// The parser writes straight into these fields, so a value here is the default when its option is
// absent. The help texts in RunLab repeat several of them and have to be changed along with them.
struct LabOptions {
    std::vector<std::string> levels;
    int seeds = 20;
    // Optional, because 0 is a valid seed and could not also mean "not given". When set it
    // overrides seeds.
    std::optional<long long> seed;
    std::string players = "wait,random,greedy";
    // 0 stands for one worker per processor.
    int jobs = 0;
    std::string out = "lab-out";
    // "I/N" as ParseShard reads it; empty means the whole run.
    std::string shard;
    std::string recordings = "problems";
    double timeLimit = kDefaultTimeLimit;
    double stalemate = kDefaultStalemate;
    std::string assets;  // as given; empty: found beside the executable
    bool worker = false;
    std::vector<std::string> mergeDirs;
};

// A wrong argument that shows up after parsing, such as a level past the end of the catalogue or
// an unknown player.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Empty parts are dropped: "a,,b" gives two parts and "," gives none, which RunAttempts refuses
// for the players. In a worker's job line an empty field therefore leaves fewer than three parts.
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, by);) {
        if (!part.empty())
            parts.push_back(part);
    }
    return parts;
}

// "3", "Level_3" or a range "2-5"; every level of the catalogue when none is given.
std::vector<int> ResolveLevels(const std::vector<std::string>& names, int catalogue) {
    // Levels keep the order in which they were named, each once: "3 2-4" gives 3, 2, 4.
    std::vector<int> levels;
    auto add = [&](int level, const std::string& name) {
        if (level < 1 || level > catalogue)
            throw UsageError("no level '" + name + "': the catalogue has levels 1 to " +
                             std::to_string(catalogue));
        if (std::find(levels.begin(), levels.end(), level) == levels.end())
            levels.push_back(level);
    };
    if (names.empty()) {
        for (int level = 1; level <= catalogue; ++level)
            levels.push_back(level);
        return levels;
    }
    for (const std::string& name : names) {
        bool found = false;
        for (int level = 1; level <= catalogue && !found; ++level) {
            if (name == LevelBuilder::GetLevelName(level) || name == std::to_string(level)) {
                add(level, name);
                found = true;
            }
        }
        if (found)
            continue;
        // Digits that matched no level as text end up here. That includes leading zeros: "03"
        // differs from "3" as a string, becomes 3 and passes the range test in add.
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) {
            add(std::stoi(name), name);  // a number past the catalogue's end
            continue;
        }
        int from = 0, to = 0;
        char dash = 0;
        std::istringstream range(name);
        // The eof test refuses trailing text, as in "2-5x", and the last comparison refuses a
        // reversed range such as "5-2". A range that runs past the catalogue is stopped by add at
        // its first level too many.
        if (range >> from >> dash >> to && dash == '-' && range.eof() && from <= to) {
            for (int level = from; level <= to; ++level)
                add(level, name);
            continue;
        }
        throw UsageError("no level '" + name +
                         "' (give a number, a range such as 2-5, or a name such as Level_3)");
    }
    return levels;
}

// Returns the shard's number, counted from 1, and the number of shards. No text means shard 1 of
// 1, so callers need no special case for an unsharded run.
std::pair<int, int> ParseShard(const std::string& text) {
    if (text.empty())
        return {1, 1};
    int index = 0, count = 0;
    char slash = 0;
    std::istringstream in(text);
    if (!(in >> index >> slash >> count) || slash != '/' || !in.eof() || count < 1 || index < 1 ||
        index > count)
        throw UsageError("--shard: expected I/N with 1 <= I <= N, got '" + text + "'");
    return {index, count};
}

std::string RecordingName(const AttemptResult& a) {
    // A script player carries a path, of which the file's stem is kept: "script:plays/my run.txt"
    // first becomes "script-my run" and, after the loop below, "script-my_run". Replacing
    // separators and other odd characters keeps the result a plain file name, which the reader of
    // attempts.jsonl insists on.
    std::string player = a.spec.player;
    if (player.starts_with("script:"))
        player = "script-" + fs::path(player.substr(7)).stem().string();
    for (char& c : player) {
        // std::isalnum is undefined for a negative char, hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
            c = '_';
    }
    // A model that rolls no dice plays one game for all its seeds, whichever seed it was played
    // for (a shard's first): its recording is named without one, so shards name it alike.
    if (!RollsDice(a.spec.player))
        return a.name + "-" + player + ".session";
    return a.name + "-" + player + "-" + std::to_string(a.spec.seed) + ".session";
}

// Takes a copy, so the caller's attempt keeps its recording. Comparing two of these lines compares
// exactly what would be written to attempts.jsonl, with its rounding.
std::string WithoutRecording(AttemptResult a) {
    a.recording.clear();
    return ToJsonLine(a);
}

// --- the worker -----------------------------------------------------------------------------

int RunWorker(const LabOptions& options) {
    const AttemptLimits limits{app::FindAssets(options.assets), options.timeLimit, options.stalemate};
    const app::ScratchDataDir scratch("lab-data");
    const fs::path& dataDir = scratch.path();
    const fs::path recordings = fs::path(options.out) / "recordings";
    // Plays one job at a time until the input is closed, which is how the worker learns that there
    // is no more work.
    for (std::string line; std::getline(std::cin, line);) {
        const std::vector<std::string> fields = Split(line, '\t');
        if (fields.size() != 3) {
            std::cerr << "lab worker: bad job line '" << line << "'\n";
            return 2;
        }
        // The job line puts the seed before the player while the spec puts it last, so the fields
        // are taken in the order 0, 2, 1.
        AttemptSpec spec{std::stoi(fields[0]), fields[2], std::stoull(fields[1])};
        AttemptResult result = RunAttempt(spec, limits, dataDir);
        // Whether an attempt is a problem is known after it has been played, so the first game
        // runs without a recording and a second one is played to make it.
        const bool record =
            options.recordings == "all" || (options.recordings == "problems" && result.Problem());
        if (record) {
            fs::create_directories(recordings);
            const std::string name = RecordingName(result);
            AttemptResult again = RunAttempt(spec, limits, dataDir, recordings / name);
            again.recording = "recordings/" + name;
            // The second game must equal the first, as both have the same spec and limits. The
            // recording's name is left out because the first result has none. A difference is
            // added as a failed check, so it reaches the report and the exit status.
            if (WithoutRecording(again) != WithoutRecording(result)) {
                again.failed.push_back({"not-deterministic", again.frames, again.time, "",
                                        "playing the attempt again gave another game: first " +
                                            result.result + " after " + std::to_string(result.frames) +
                                            " frames"});
            }
            // The second result is kept, since it is the one that the recording shows.
            result = std::move(again);
        }
        // std::endl flushes, which matters here: output to a pipe is buffered, and the parent
        // could otherwise wait for an answer still sitting in this process. Messages go to
        // standard error, so they do not mix with the answers.
        std::cout << ToJsonLine(result) << std::endl;
    }
    // Failing to clear the scratch folder does not turn finished work into an error.
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
    return 0;
}

// --- the run --------------------------------------------------------------------------------

class Progress {
public:
    explicit Progress(std::size_t total)
        : total_(total), start_(Clock::now()), tty_(::isatty(STDERR_FILENO)), dumb_(DumbTerminal()) {}

    void Update(std::size_t done) {
        const auto now = Clock::now();
        // At most five updates a second are shown, but the last one gets through regardless, so
        // the display ends on the full count.
        if (done < total_ && now - shown_ < std::chrono::milliseconds(200))
            return;
        shown_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        // The estimate assumes that the average speed so far holds: 50 of 200 attempts after 10
        // seconds make 5 per second and leave 30 seconds. The two guards avoid dividing by zero
        // before any time has passed or any attempt is done.
        const double rate = seconds > 0 ? done / seconds : 0;
        const double left = rate > 0 ? (total_ - done) / rate : 0;
        char line[160];
        std::snprintf(line, sizeof line, "lab: %zu/%zu attempts, %.1f per s, %.0f s left", done, total_, rate,
                      left);
        if (tty_) {
            // A dumb terminal knows the carriage return but no escape codes: spaces clear what
            // the longer line before left.
            const std::size_t length = std::strlen(line);
            std::cerr << '\r' << line;
            if (!dumb_)
                std::cerr << "\033[K";
            else if (length < shownLength_)
                std::cerr << std::string(shownLength_ - length, ' ');
            std::cerr << std::flush;
            shownLength_ = length;
            if (done == total_)
                std::cerr << '\n';
        } else if (done == total_ || done * 10 / total_ != lastTenth_) {
            // Away from a terminal a line is printed when another tenth of the attempts is
            // reached. With 40 attempts the first one is due at 4, since 4 * 10 / 40 is 1; if that
            // call came too soon after the previous line, the next call prints it.
            lastTenth_ = done * 10 / total_;
            std::cerr << line << '\n';
        }
    }
    double Seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

private:
    using Clock = std::chrono::steady_clock;
    static bool DumbTerminal() {
        const char* term = std::getenv("TERM");
        return term == nullptr || *term == '\0' || std::string_view(term) == "dumb";
    }

    std::size_t total_;
    Clock::time_point start_, shown_{};
    bool tty_, dumb_;
    std::size_t lastTenth_ = 0, shownLength_ = 0;
};

// A path as the report shows it: relative to the folder the lab runs in when it lies inside it,
// so a report made in a checkout names no folder of the machine it was made on.
std::string Portable(const std::string& path) {
    // Options and relative paths are not absolute and pass through unchanged, which lets
    // JoinCommand apply this to each argument without knowing which are paths.
    if (path.empty() || !fs::path(path).is_absolute())
        return path;
    std::error_code error;
    const fs::path relative = fs::relative(path, fs::current_path(), error);
    // Run from /work, "/work/out" becomes "out", while "/tmp/x" would become "../tmp/x" and stays
    // absolute. A failed lookup also keeps the path as given.
    if (error || relative.empty() || *relative.begin() == "..")
        return path;
    return relative.string();
}

std::string JoinCommand(int argc, const char* const* argv) {
    std::string command = "skyhand";
    // Starts at 0, so argv[0] appears in the command right after the program's name.
    for (int i = 0; i < argc; ++i)
        command += " " + Portable(argv[i]);
    return command;
}

// attempts.jsonl, report.html and the summary; the exit status.
int Publish(std::vector<AttemptResult> attempts, const LabOptions& options, const std::string& command,
            double wallSeconds) {
    const fs::path out = options.out;
    const fs::path assets = app::FindAssets(options.assets);
    // Attempts arrive in whatever order the caller gathered them; sorting makes attempts.jsonl
    // independent of that.
    std::sort(attempts.begin(), attempts.end(), AttemptBefore);
    std::string lines;
    for (const AttemptResult& a : attempts)
        lines += ToJsonLine(a) + "\n";
    // Written before the maps are read and the report is rendered, so the attempts are already on
    // disk if one of those steps throws.
    platform::WriteFileAtomically(out / "attempts.jsonl", lines);

    std::set<int> levels;
    // The levels are taken from the attempts and not from the options, because a merge is given
    // folders and names no levels.
    for (const AttemptResult& a : attempts)
        levels.insert(a.spec.level);
    std::vector<LevelMap> maps;
    const app::ScratchDataDir mapScratch("lab-map");
    for (int level : levels)
        maps.push_back(ReadLevelMap(level, assets, mapScratch.path()));
    const ReportInfo info{command, Portable(out.string()), Portable(options.assets), options.timeLimit};
    platform::WriteFileAtomically(out / "report.html", RenderReport(attempts, maps, info));
    platform::WriteFileAtomically(out / "figures.md", RenderFigures(attempts));

    // The summary: one line per level, then the totals.
    int failed = 0, stalemates = 0;
    std::printf("%-10s", "level");
    const std::vector<PlayerStats> stats = Summarise(attempts);
    std::vector<std::string> players;
    // Keeps the players in the order in which Summarise first lists them, which a set would not.
    for (const PlayerStats& s : stats) {
        if (std::find(players.begin(), players.end(), s.player) == players.end())
            players.push_back(s.player);
    }
    for (const std::string& p : players)
        std::printf(" %16.16s", p.c_str());
    std::printf("  stalemates  failed\n");
    for (int level : levels) {
        int levelStale = 0, levelFailed = 0;
        std::string name;
        // Points into stats, which stays untouched until the table is printed.
        std::map<std::string, const PlayerStats*> byPlayer;
        for (const PlayerStats& s : stats) {
            if (s.level != level)
                continue;
            byPlayer[s.player] = &s;
            name = s.name;
            levelStale += s.stalemates;
            levelFailed += s.failed;
        }
        std::printf("%-10s", name.c_str());
        for (const std::string& p : players) {
            const PlayerStats* s = byPlayer.count(p) ? byPlayer[p] : nullptr;
            if (s == nullptr) {
                std::printf(" %16s", "-");
                continue;
            }
            char cell[32];
            // The cell for 13 wins in 20 attempts reads "13/20 won  65%". The conditional avoids
            // dividing by zero.
            std::snprintf(cell, sizeof cell, "%d/%d won %3.0f%%", s->wins, s->attempts,
                          s->attempts ? 100.0 * s->wins / s->attempts : 0.0);
            std::printf(" %16s", cell);
        }
        std::printf("  %10d  %6d\n", levelStale, levelFailed);
        stalemates += levelStale;
        failed += levelFailed;
    }
    std::printf("%zu attempts", attempts.size());
    // Merge passes 0, as it played nothing, and so prints no time or rate.
    if (wallSeconds > 0)
        std::printf(" in %.1f s (%.1f per s)", wallSeconds, attempts.size() / wallSeconds);
    std::printf("; %d stalemates; %d with failed checks\n", stalemates, failed);
    int shown = 0;
    for (const AttemptResult& a : attempts) {
        for (const CheckFailure& f : a.failed) {
            // The break leaves just this attempt's failures. Later attempts with failures still
            // raise the counter by one each, so past 10 it says that there are more but not how
            // many, and the closing line gives no number.
            if (++shown > 10)
                break;
            std::printf("  FAILED %s %s seed %llu frame %lld: %s %s %s\n", a.name.c_str(),
                        a.spec.player.c_str(), static_cast<unsigned long long>(a.spec.seed), f.frame,
                        f.check.c_str(), f.unit.c_str(), platform::Printable(f.detail).c_str());
            if (!a.recording.empty())
                std::printf("    %s\n", ReplayCommand(info, a).c_str());
        }
    }
    if (shown > 10)
        std::printf("  ... and more in the report\n");
    std::printf("attempts: %s\nreport:   %s\n", (out / "attempts.jsonl").c_str(),
                (out / "report.html").c_str());
    std::fflush(stdout);
    // Stalemates alone do not make the run fail.
    return failed > 0 ? 1 : 0;
}

int RunAttempts(const LabOptions& options, const std::string& command) {
    const fs::path assets = app::FindAssets(options.assets);
    const int catalogue = CatalogueSize(assets, app::ScratchDataDir("lab-catalogue").path());
    // Levels, players, scripts and the shard are all checked before the output folder is touched,
    // so a mistyped option leaves the recordings of an earlier run in place.
    const std::vector<int> levels = ResolveLevels(options.levels, catalogue);
    const std::vector<std::string> players = Split(options.players, ',');
    if (players.empty())
        throw UsageError("--players: no player model given");
    for (const std::string& player : players) {
        if (!IsPlayerSpec(player))
            throw UsageError("--players: unknown player '" + player + "' (" + kPlayerModels + ")");
        if (player.starts_with("script:")) {
            // The loaded script is thrown away; the call is made for its errors, which then appear
            // once here and not in the middle of a run.
            for (int level : levels)
                platform::PointerScript::Load(ScriptFileFor(player, level));  // errors name file and line
        }
    }
    const auto [shard, shards] = ParseShard(options.shard);

    std::vector<AttemptResult> specs;  // in canonical order
    for (int level : levels) {
        for (const std::string& player : players) {
            // With --seed 7 the loop covers just seed 7; with --seeds 20 it covers 1 to 20.
            const long long first = options.seed.value_or(1);
            const long long count = options.seed ? 1 : options.seeds;
            for (long long seed = first; seed < first + count; ++seed) {
                // The specs are wrapped in results because AttemptBefore, which sorts them below,
                // compares results.
                AttemptResult a;
                a.spec = {level, player, static_cast<std::uint64_t>(seed)};
                specs.push_back(a);
            }
        }
    }
    // Shards are cut by position in this list, so each host has to build the same order. Sorting
    // removes the influence of the order in which levels and players were typed.
    std::sort(specs.begin(), specs.end(), AttemptBefore);
    std::vector<AttemptSpec> mine;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        // Attempts are dealt out in turn: of three shards, shard 2 gets positions 1, 4, 7 and so
        // on. Neighbouring attempts, often of one level, are thus spread over the shards.
        if (static_cast<int>(i % shards) == shard - 1)
            mine.push_back(specs[i].spec);
    }

    const fs::path out = options.out;
    fs::create_directories(out);
    // Recordings of an earlier run would otherwise remain without a line in the new
    // attempts.jsonl. This has to happen before the workers start, as they write into the same
    // folder.
    fs::remove_all(out / "recordings");
    // What CommonRun later reads to tell whether folders belong together. The levels are stored
    // sorted, so "3 1" and "1 3" give the same list.
    RunIdentity run;
    run.levels = levels;
    std::sort(run.levels.begin(), run.levels.end());
    run.players = players;
    run.firstSeed = options.seed.value_or(1);
    run.seedCount = options.seed ? 1 : options.seeds;
    run.timeLimit = options.timeLimit;
    run.stalemate = options.stalemate;
    run.shards = shards;
    // From 1 to the number of shards here; 0 is kept for merged folders.
    run.shard = shard;
    WriteRunIdentity(out, run);
    // A model that rolls no dice plays the same game for every seed: it is played once per level
    // and that attempt's line stands for each of its seeds.
    const RunGames games = PlanGames(mine);
    const std::vector<AttemptSpec>& played = games.games;
    std::vector<std::string> jobs;
    // RunWorker splits this line at the tabs, so the two have to change together.
    for (const AttemptSpec& s : played)
        jobs.push_back(std::to_string(s.level) + "\t" + std::to_string(s.seed) + "\t" + s.player);
    WorkerPoolOptions pool;
    // hardware_concurrency may return 0 when the number is unknown; std::max makes that one
    // worker.
    pool.workers = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    // The workers must play under the parent's settings, so whatever influences a game or its
    // recording is passed on here. An option added for RunWorker needs an entry in this list.
    pool.arguments = {"lab",          "--worker",
                      "--assets",     fs::absolute(assets).string(),
                      "--out",        options.out,
                      "--recordings", options.recordings,
                      "--time-limit", std::to_string(options.timeLimit),
                      "--stalemate",  std::to_string(options.stalemate)};
    pool.logDir = out / "logs";
    fs::remove_all(pool.logDir);
    Progress progress(jobs.size());
    // Counts both the attempts of this shard and the games to play; the second number is smaller
    // when a player that rolls no dice is asked for several seeds. It goes to standard error,
    // apart from the summary on standard output.
    std::cerr << "lab: " << mine.size() << " attempts, " << jobs.size() << " to play (" << levels.size()
              << " levels, " << players.size() << " players"
              << (shards > 1 ? ", shard " + options.shard : std::string()) << ") on "
              << std::min<std::size_t>(pool.workers, jobs.size()) << " workers\n";
    const auto answers = RunJobs(jobs, pool, [&](std::size_t done) { progress.Update(done); });
    // Handed to LinesFor as its means of having a single attempt played outside the plan. It runs
    // a pool with one job, whose one answer is the front, and reports no progress.
    auto playAgain = [&](const AttemptSpec& s) {
        return RunJobs({std::to_string(s.level) + "\t" + std::to_string(s.seed) + "\t" + s.player}, pool,
                       [](std::size_t) {})
            .front();
    };
    std::vector<AttemptResult> attempts =
        LinesFor(games, answers, playAgain, Portable((out / "logs").string()));
    // The summary and the figures head their rows with the level's name, so an attempt that came
    // back without one gets it from its level number.
    for (AttemptResult& a : attempts) {
        if (a.name.empty())
            a.name = LevelBuilder::GetLevelName(a.spec.level);
    }
    return Publish(std::move(attempts), options, command, progress.Seconds());
}

// The one run the folders belong to; none when no folder says (an older game wrote them all).
// Throws naming each folder's run when they come from different runs.
// A run of several shards merged without some of them is said, naming the ones missing: the
// report would otherwise read as the whole run.
std::optional<RunIdentity> CommonRun(const std::vector<std::string>& dirs) {
    // The first folder that names its run sets the standard, and runDir remembers which one it was
    // for the error message. The others are compared with it by Id.
    std::optional<RunIdentity> run;
    std::string runDir;
    std::set<int> shards;
    for (const std::string& dir : dirs) {
        const std::optional<RunIdentity> mine = ReadRunIdentity(dir);
        if (!mine) {
            std::cerr << "lab merge: " << dir << " does not say which run it belongs to (an older game wrote "
                      << "it); merged as it is\n";
            // Such a folder is merged without the comparison and adds nothing to the shards
            // counted as given.
            continue;
        }
        // A merged folder holds every shard it was made from; count it as all of them.
        if (mine->shard == 0)
            for (int i = 1; i <= mine->shards; ++i)
                shards.insert(i);
        else
            shards.insert(mine->shard);
        if (!run) {
            run = mine;
            runDir = dir;
        } else if (mine->Id() != run->Id()) {
            throw std::runtime_error("the folders come from different runs: " + runDir + " belongs to " +
                                     run->Describe() + ", " + dir + " to " + mine->Describe());
        }
    }
    if (run) {
        std::string missing;
        // With 4 shards of which 1 and 3 were given, the list reads "2, 4". Missing shards are a
        // warning and do not stop the merge.
        for (int i = 1; i <= run->shards; ++i)
            if (!shards.contains(i))
                missing += (missing.empty() ? "" : ", ") + std::to_string(i);
        if (!missing.empty())
            std::cerr << "lab merge: run " << run->Id() << " has " << run->shards
                      << " shards; not given: shard " << missing
                      << ". The report covers only the shards given\n";
    }
    return run;
}

int Merge(const LabOptions& options, const std::string& command) {
    const fs::path out = options.out;
    // Done before anything is written, so folders of different runs are refused with the output
    // untouched. The output may itself be one of the inputs, and its run identity must be read
    // before it is replaced below.
    const std::optional<RunIdentity> run = CommonRun(options.mergeDirs);
    const int catalogue =
        CatalogueSize(app::FindAssets(options.assets), app::ScratchDataDir("lab-catalogue").path());
    fs::create_directories(out / "recordings");
    // The key decides what counts as the same attempt, so one found in several folders is kept
    // once.
    std::map<std::tuple<int, std::string, std::uint64_t>, AttemptResult> attempts;
    for (const std::string& dir : options.mergeDirs) {
        const std::string file = (fs::path(dir) / "attempts.jsonl").string();
        for (AttemptResult& a : ReadAttempts(file)) {
            // The start of the error messages below, so that each names the file and the attempt
            // it is about.
            const std::string which =
                file + ": " + a.name + " " + a.spec.player + " seed " + std::to_string(a.spec.seed) + ": ";
            // The reader has checked that a level is at least 1, but it does not know the
            // catalogue. Publish needs a map for each level that occurs.
            if (a.spec.level > catalogue)
                throw std::runtime_error(which + "level " + std::to_string(a.spec.level) +
                                         " is not in the catalogue (levels 1 to " +
                                         std::to_string(catalogue) + ")");
            if (!IsPlayerSpec(a.spec.player))
                throw std::runtime_error(which + "not a player model of this game");
            // When the folder is also the output, its recordings are already in place, and copying
            // a file onto itself is an error. Comparing canonical paths recognises the folder
            // under another spelling, such as "./out" for "out".
            if (!a.recording.empty() && fs::weakly_canonical(dir) != fs::weakly_canonical(out)) {
                // The name is a plain file name (the reader checked); the file itself must be one
                // too, not a link out of the folder or a FIFO the copy would wait on for ever.
                const fs::path from = fs::path(dir) / a.recording;
                std::error_code ec;
                // A recording that does not exist fails this test too and gets the same message.
                if (!fs::is_regular_file(fs::symlink_status(from, ec)))
                    throw std::runtime_error(which + "its recording " + from.string() +
                                             " is not a regular file");
                // Shards can bring the same file name, because a player without dice has no seed
                // in its recording's name; overwriting lets the second copy pass.
                fs::copy_file(from, out / a.recording, fs::copy_options::overwrite_existing);
            }
            const auto key = std::make_tuple(a.spec.level, a.spec.player, a.spec.seed);
            // emplace leaves an existing entry alone and reports that it was not fresh. An
            // identical repeat is then dropped, while one that differs in its written line stops
            // the merge.
            const auto [it, fresh] = attempts.emplace(key, a);
            if (!fresh && ToJsonLine(it->second) != ToJsonLine(a))
                throw std::runtime_error(dir + ": " + a.name + " " + a.spec.player + " seed " +
                                         std::to_string(a.spec.seed) +
                                         " differs from the same attempt of another "
                                         "directory (were they made by different builds?)");
        }
    }
    if (run) {
        RunIdentity merged = *run;
        // Marks the folder as holding the whole run, so CommonRun counts it as all shards if it is
        // merged again.
        merged.shard = 0;
        WriteRunIdentity(out, merged);
    }
    std::vector<AttemptResult> all;
    // Moves the attempts out of the map, which is not used afterwards.
    for (auto& [key, a] : attempts)
        all.push_back(std::move(a));
    return Publish(std::move(all), options, command, 0);
}

}  // namespace

// Binds the options, parses them and picks one of the three roles. Errors thrown on the way are
// turned into a message and status 2 here, so the functions above can simply throw.
int RunLab(int argc, const char* const* argv) {
    LabOptions options;
    CLI::App cli{
        "Plays every chosen level once per seed and per player model, headless, checks every frame "
        "and writes DIR/attempts.jsonl and DIR/report.html. See docs/lab.md.",
        "skyhand lab"};
    cli.add_option("levels", options.levels, "Levels: numbers, ranges (2-5) or names (Level_3); default all");
    cli.add_option("--seeds", options.seeds, "Seeds per level and player: 1..N (default 20)")
        ->check(app::WholeNumberFrom(1));
    cli.add_option("--seed", options.seed, "Play only this seed (to look at one attempt again)")
        ->check(app::WholeNumberFrom(0));
    cli.add_option("--players", options.players,
                   "Player models, comma separated (default wait,random,greedy):\n"
                   "  wait           closes the start overlay, then only watches\n"
                   "  random         lifts a random hero now and then, drops it anywhere on the field\n"
                   "  greedy         reads the game's state (unit states, targets, exact health, the\n"
                   "                 navigation mesh) and drops only where a unit lands: an upper bound,\n"
                   "                 no person plays like it\n"
                   "  human-novice   sees only what the screen shows, with a person's timing and aim,\n"
                   "                 and knows only what the hints so far have shown\n"
                   "  human-casual   the same, quicker, and helps losing swordsmen\n"
                   "  human-skilled  the same, quicker still, and uses tops, archer cover, bomber baits\n"
                   "  script:FILE    a pointer script ({level} in FILE is the level number)");
    cli.add_option("--jobs", options.jobs, "Worker processes (default: one per processor)")
        ->check(app::WholeNumberFrom(1));
    cli.add_option("--out", options.out,
                   "Where attempts.jsonl, report.html and recordings go (default lab-out)");
    cli.add_option("--shard", options.shard,
                   "Play only slice I of N of the attempts (for runs over several hosts)");
    cli.add_option("--recordings", options.recordings,
                   "Session recordings to keep: problems (failed checks, stalemates; default), all, none")
        ->check(CLI::IsMember({"problems", "all", "none"}));
    cli.add_option("--time-limit", options.timeLimit, "Game seconds an attempt may take (default 180)")
        ->check(app::NumberAbove(0, "0"));
    cli.add_option("--stalemate", options.stalemate,
                   "Game seconds without a health change that make a stalemate (default 30)")
        ->check(app::NumberAbove(0, "0"));
    cli.add_option("--assets", options.assets, "The game's assets folder (default: the one beside the game)");
    // The empty group hides the flag from the help text.
    cli.add_flag("--worker", options.worker, "Internal: play the attempts read from standard input")
        ->group("");
    // The subcommand writes into the same out and assets fields as the main command, so Publish
    // need not know which of the two was called.
    CLI::App* merge = cli.add_subcommand("merge", "Join the outputs of several shards into one report");
    merge->add_option("dirs", options.mergeDirs, "Output folders of the shards")->required();
    merge->add_option("--out", options.out, "Where the joined attempts.jsonl and report.html go")->required();
    merge->add_option("--assets", options.assets,
                      "The game's assets folder, for the maps (default: beside the game)");
    try {
        // CallForHelp is itself a ParseError, so its handler has to come first; otherwise asking
        // for help would be reported as a mistake.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "skyhand lab: " << e.what() << "\nRun 'skyhand lab --help' for the options.\n";
        return 2;
    }
    const std::string command = JoinCommand(argc, argv);
    try {
        if (options.worker)
            return RunWorker(options);
        if (merge->parsed())
            return Merge(options, command);
        return RunAttempts(options, command);
    } catch (const UsageError& e) {
        // UsageError is also a std::exception and is therefore caught before it. Both handlers
        // return 2, which leaves 1 to mean that the games were played and checks failed.
        std::cerr << "skyhand lab: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "skyhand lab: " << e.what() << "\n";
        return 2;
    }
}

}  // namespace lab
