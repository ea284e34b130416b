/*
 * Plays the edited level in the background and gathers figures while the editor keeps drawing.
 * Follow notices a change, lets it settle, stops and joins the old run and then calls StartRun,
 * which copies the level to a scratch folder and starts a thread in Play. Play hands rounds of
 * jobs to the worker pool and publishes the figures after each round. The view and the neighbours'
 * cached figures are guarded by the mutex; the other members belong to the thread that calls
 * Follow and View. Runs do not overlap, because StartRun is reached only when no run is held.
 */
#include "editor/LevelLab.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "editor/LevelEditor.h"
#include "editor/ScratchLevel.h"
#include "lab/AttemptJson.h"
#include "lab/WorkerPool.h"
#include "platform/log/Printable.h"

namespace editor {

namespace {

// Linux keeps niceness per thread, so setting it by thread id in Play leaves the editor's other
// threads at their own priority.
constexpr int kWorkerNiceness = 10;

// Play cuts a job at its first and last tab to name a lost attempt, so the order of the fields
// matters and a player name must hold no tab.
std::string Job(int level, std::uint64_t seed, const std::string& player) {
    return std::to_string(level) + "\t" + std::to_string(seed) + "\t" + player;
}

// The figures of one level in the order of `players`.
std::vector<lab::PlayerStats> StatsOf(const std::vector<lab::AttemptResult>& attempts, int level,
                                      const std::vector<std::string>& players) {
    // A player without figures for this level is left out, so the result can be shorter than
    // `players`; match entries by name, not by index.
    std::vector<lab::PlayerStats> ordered;
    const std::vector<lab::PlayerStats> all = lab::Summarise(attempts);
    for (const std::string& player : players) {
        for (const lab::PlayerStats& s : all) {
            if (s.level == level && s.player == player)
                ordered.push_back(s);
        }
    }
    return ordered;
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

std::vector<LabProblem> ProblemsOf(const std::vector<lab::AttemptResult>& attempts,
                                   const lab::ReportInfo& info) {
    std::vector<LabProblem> problems;
    for (const lab::AttemptResult& a : attempts) {
        if (!a.Problem())
            continue;
        std::string what;
        if (a.result == "stalemate")
            what = "stalemate after " + Seconds(a.time) + ", " + std::to_string(a.heroesLeft) +
                   " heroes and " + std::to_string(a.enemiesLeft) + " enemies left";
        // Failures follow the stalemate text, if there is one, parted by semicolons: "stalemate
        // after 30.0 s, 2 heroes and 3 enemies left; inside-obstacle at 4.2 s: Hostage 1: ...".
        for (const lab::CheckFailure& f : a.failed) {
            what += (what.empty() ? "" : "; ") + f.check + " at " + Seconds(f.time) +
                    (f.unit.empty() ? "" : ": " + f.unit) + ": " + platform::Printable(f.detail);
        }
        // A failed check outranks the result: a stalemate that also failed a check is filed under
        // the check and its unit.
        const std::string kind = a.failed.empty() ? a.result : a.failed[0].check + " " + a.failed[0].unit;
        problems.push_back({a.spec.player, a.spec.seed, kind, what, lab::ReplayCommand(info, a)});
    }
    return problems;
}

}  // namespace

// Held on the heap, so the thread's reference to it stays good when the pointer moves into run_ or
// kept_. The scratch copy, and the lab output beside it, live as long as the Run does.
struct LevelLab::Run {
    LevelLab* owner = nullptr;
    LevelLabOptions options;
    int level = 0;
    int beforeLevel = 0, afterLevel = 0;  // neighbours still to play; 0: none
    std::unique_ptr<ScratchLevel> scratch;
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    // Needs no atomic: the thread writes it before it sets finished, and Follow reads it after
    // joining the thread.
    bool hadProblems = false;
    std::thread thread;
};

LevelLab::LevelLab(LevelLabOptions options)
    : options_(std::move(options)), view_(std::make_shared<LabView>()) {}

// Runs in kept_ were joined before they got there, so only the current one can have a live thread.
// It must end before the members go, since Play reaches the mutex and the view through owner.
LevelLab::~LevelLab() {
    if (run_) {
        run_->stop = true;
        run_->thread.join();
    }
}

void LevelLab::Follow(const LevelEditor& level, double now) {
    // Both seen values are set together, so testing one for presence covers the other. They start
    // empty, which makes the first call count as a change.
    if (!seenScene_ || *seenScene_ != level.scene() || *seenEntry_ != level.entry()) {
        seenScene_ = level.scene();
        seenEntry_ = level.entry();
        changedAt_ = now;
        pending_ = true;
    }
    // Play sets finished as its last step, so this join has next to nothing to wait for.
    if (run_ && run_->finished) {
        run_->thread.join();
        if (run_->hadProblems)
            kept_.push_back(std::move(run_));
        run_.reset();
    }
    // Each further change moves changedAt_ on: with 1.5 s to settle, changes at 10.0 and 11.0
    // start a run no earlier than 12.5. Until then the run on the old level plays on.
    if (!pending_ || now - changedAt_ < options_.settleSeconds)
        return;
    if (run_) {
        run_->stop = true;  // the new run starts once this one has let its workers go
        return;
    }
    // Cleared before the start, so a level that cannot be copied reports its error once and is not
    // tried again until it changes.
    pending_ = false;
    StartRun(level);
}

void LevelLab::StartRun(const LevelEditor& level) {
    auto run = std::make_unique<Run>();
    run->owner = this;
    run->options = options_;
    run->level = level.level();
    {
        const std::lock_guard lock(mutex_);
        view_ = std::make_shared<LabView>();
        view_->run = ++runs_;
        view_->before = before_;
        view_->after = after_;
        view_->beforeLevel = level.level() > 1 ? level.level() - 1 : 0;
        const int catalogue = static_cast<int>(Json::parse(level.CatalogueFileText()).at("Levels").size());
        view_->afterLevel = level.level() < catalogue ? level.level() + 1 : 0;
        // Zero makes Play skip a neighbour, either because there is none or because an earlier run
        // already left its figures in before_ or after_.
        run->beforeLevel = before_ ? 0 : view_->beforeLevel;
        run->afterLevel = after_ ? 0 : view_->afterLevel;
    }
    try {
        run->scratch = std::make_unique<ScratchLevel>(level, "editor-lab");
    } catch (const std::exception& e) {
        const std::lock_guard lock(mutex_);
        view_->error = std::string("the lab cannot copy the level: ") + e.what();
        return;
    }
    Run& r = *run;
    run_ = std::move(run);
    r.thread = std::thread([&r] { Play(r); });
}

void LevelLab::Play(Run& run) {
    LevelLab& owner = *run.owner;
    // This thread and the workers it starts (they take its priority) yield to the editor's frame
    // and to a try of the level in the window.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kWorkerNiceness);
    const std::filesystem::path out = run.scratch->Beside("lab");
    lab::WorkerPoolOptions pool;
    pool.workers = run.options.workers;
    pool.program = run.options.program;
    pool.arguments = {"lab",          "--worker",
                      "--assets",     run.scratch->assets().string(),
                      "--out",        out.string(),
                      "--recordings", "problems",
                      "--time-limit", std::to_string(run.options.timeLimit),
                      "--stalemate",  std::to_string(run.options.stalemate)};
    pool.logDir = out / "logs";
    pool.stop = [&run] { return run.stop.load(); };
    const lab::ReportInfo info{"", out.string(), run.scratch->assets().string(), run.options.timeLimit};

    // Plays the jobs; none when the run was asked to stop (its level has changed).
    const auto play =
        [&](const std::vector<std::string>& jobs) -> std::optional<std::vector<lab::AttemptResult>> {
        {
            const std::lock_guard lock(owner.mutex_);
            owner.view_->attemptsDone = 0;
            owner.view_->attemptsInRound = static_cast<int>(jobs.size());
        }
        const auto answers = lab::RunJobs(jobs, pool, [&](std::size_t done) {
            const std::lock_guard lock(owner.mutex_);
            owner.view_->attemptsDone = static_cast<int>(done);
        });
        // A stopped round is dropped whole, even the answers that came in, so the figures shown
        // always cover complete rounds.
        if (run.stop)
            return std::nullopt;
        std::vector<lab::AttemptResult> results;
        // Answers match jobs by index. A job without an answer still becomes a failed attempt, so
        // a lost worker shows up among the problems.
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            if (answers[i]) {
                results.push_back(lab::FromJsonLine(*answers[i], "lab worker"));
                continue;
            }
            lab::AttemptResult lost;
            // For level 7, seed 3 and player greedy the tabs are at 1 and 3: the level is the text
            // before the first, the seed the one character between them, the player the rest from
            // 4.
            const auto tab = jobs[i].find('\t'), tab2 = jobs[i].rfind('\t');
            lost.spec = {std::stoi(jobs[i].substr(0, tab)), jobs[i].substr(tab2 + 1),
                         std::stoull(jobs[i].substr(tab + 1, tab2 - tab - 1))};
            lost.result = "error";
            lost.failed.push_back(
                {"error", 0, 0, "", "the worker playing it stopped (see " + pool.logDir.string() + ")"});
            results.push_back(lost);
        }
        return results;
    };

    try {
        std::vector<lab::AttemptResult> mine;
        int seeds = 0;
        bool neighboursDue = run.beforeLevel > 0 || run.afterLevel > 0;
        while (seeds < run.options.maxSeeds && !run.stop) {
            // With the default options the rounds end at 24, 48 and so on to 192 seeds, and the
            // last is cut to 8 to stop at 200. Both round sizes must be above zero, or seeds would
            // never advance.
            const int count = std::min(seeds == 0 ? run.options.firstSeeds : run.options.moreSeeds,
                                       run.options.maxSeeds - seeds);
            std::vector<std::string> jobs;
            for (const std::string& player : run.options.players) {
                for (int seed = seeds + 1; seed <= seeds + count; ++seed)
                    jobs.push_back(Job(run.level, static_cast<std::uint64_t>(seed), player));
            }
            const auto results = play(jobs);
            if (!results)
                break;
            mine.insert(mine.end(), results->begin(), results->end());
            seeds += count;
            // Problems and figures are worked out afresh from all rounds so far, not added up
            // round by round.
            const std::vector<LabProblem> problems = ProblemsOf(mine, info);
            run.hadProblems = !problems.empty();
            {
                const std::lock_guard lock(owner.mutex_);
                owner.view_->seeds = seeds;
                owner.view_->level = StatsOf(mine, run.level, run.options.players);
                owner.view_->problems = problems;
            }
            // After the first figures of the level, its neighbours once, with the same seeds.
            if (!neighboursDue)
                continue;
            neighboursDue = false;
            std::vector<std::string> neighbourJobs;
            for (const int level : {run.beforeLevel, run.afterLevel}) {
                for (const std::string& player : run.options.players) {
                    // The level test sits in the loop condition so that a neighbour numbered 0
                    // adds no jobs.
                    for (int seed = 1; level > 0 && seed <= run.options.firstSeeds; ++seed)
                        neighbourJobs.push_back(Job(level, static_cast<std::uint64_t>(seed), player));
                }
            }
            const auto neighbours = play(neighbourJobs);
            if (!neighbours)
                break;
            // Stored twice: in the view for this run, and in the owner so that later runs start
            // with the figures and need not play the neighbours again.
            const std::lock_guard lock(owner.mutex_);
            if (run.beforeLevel > 0)
                owner.before_ = owner.view_->before =
                    StatsOf(*neighbours, run.beforeLevel, run.options.players);
            if (run.afterLevel > 0)
                owner.after_ = owner.view_->after = StatsOf(*neighbours, run.afterLevel, run.options.players);
        }
    } catch (const std::exception& e) {
        const std::lock_guard lock(owner.mutex_);
        owner.view_->error = std::string("the lab stopped: ") + e.what();
    }
    // Reached after a stop or an error too; without it Follow would never collect this run or
    // start the next.
    run.finished = true;
}

LabView LevelLab::View() const {
    const std::lock_guard lock(mutex_);
    LabView view = *view_;
    // Tested first, so a changed level reads as settling even while the run on its old state is
    // still playing.
    if (pending_)
        view.state = LabView::State::Settling;
    else if (run_ && !run_->finished)
        view.state = LabView::State::Running;
    else
        view.state = LabView::State::Done;
    return view;
}

// Separate intervals are tested before plain rates, and the level before comes ahead of the one
// after. If the level before has an interval of 0.3 to 0.5, one of 0.6 to 0.8 is "easier than"; an
// interval of 0.4 to 0.7 overlaps, so a higher rate gives only "about as hard as".
std::string LevelLab::Placement(const lab::PlayerStats& level, const lab::PlayerStats* before,
                                int beforeLevel, const lab::PlayerStats* after, int afterLevel) {
    const auto rate = [](const lab::PlayerStats& s) {
        return s.attempts > 0 ? double(s.wins) / s.attempts : 0;
    };
    const std::string b = "level " + std::to_string(beforeLevel), a = "level " + std::to_string(afterLevel);
    // The catalogue goes from easy to hard: a level should win no more often than the one before
    // it and no less often than the one after.
    if (before != nullptr && level.winLow > before->winHigh)
        return "easier than " + b;
    if (after != nullptr && level.winHigh < after->winLow)
        return "harder than " + a;
    if (before != nullptr && rate(level) > rate(*before))
        return "about as hard as " + b;
    if (after != nullptr && rate(level) < rate(*after))
        return "about as hard as " + a;
    if (before != nullptr && after != nullptr)
        return "between " + b + " and " + a;
    if (before != nullptr)
        return "after " + b + ", as the curve goes";
    if (after != nullptr)
        return "before " + a + ", as the curve goes";
    return "no neighbours to compare with";
}

}  // namespace editor
