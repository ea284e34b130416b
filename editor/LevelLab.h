#pragma once
// The lab on the level being edited, in the background: the level as it stands (saved or not) is
// played by the lab's workers (lab/WorkerPool.h) with the human player models and the greedy one,
// a few dozen seeds first and more while the level stays as it is, and the figures are there to
// read at any moment: each model's win rate with its 95 % interval, the stalemates, every failed
// check with the command that replays it. A change to the level restarts the lab once the level
// has rested a moment (so a drag does not start a run per frame). The levels before and after it
// in the catalogue are played once, with the same models and the first round's seeds, to show
// where the level sits in the catalogue's curve. Nothing here waits on a worker: the editor's
// frame only reads the figures.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "editor/LevelText.h"
#include "lab/Report.h"

namespace editor {

class LevelEditor;
class ScratchLevel;

struct LevelLabOptions {
    std::string program = "/proc/self/exe";  // the skyhand binary the workers run
    int workers = 2;
    std::vector<std::string> players = {"human-novice", "human-casual", "human-skilled", "greedy"};
    int firstSeeds = 24;         // seeds per model of the first round
    int moreSeeds = 24;          // seeds per model of each round after it
    int maxSeeds = 200;          // where it stops, as many as the catalogue's own figures have
    double settleSeconds = 1.5;  // a change must rest this long before the lab starts on it
    double timeLimit = 180;      // as `skyhand lab --time-limit`
    double stalemate = 30;       // as `skyhand lab --stalemate`
};

// A failed check or a stalemate of the edited level, with how to see it again.
struct LabProblem {
    std::string player;
    std::uint64_t seed = 0;
    std::string kind;    // "stalemate", or the first failed check and its unit: "inside-obstacle Hostage 1"
    std::string what;    // "stalemate after 30.0 s" or "inside-obstacle: Hostage 1: ..."
    std::string replay;  // the command that replays it, checks and all
};

struct LabView {
    enum class State { Settling, Running, Done };
    State state = State::Settling;
    int run = 0;           // how many runs have started (one per settled change)
    int seeds = 0;         // seeds per model finished for the edited level
    int attemptsDone = 0;  // attempts of the round now playing that have answered
    int attemptsInRound = 0;
    std::vector<lab::PlayerStats> level;                         // in the options' order of players
    std::optional<std::vector<lab::PlayerStats>> before, after;  // the neighbours, once played
    int beforeLevel = 0, afterLevel = 0;                         // their numbers; 0 when there is none
    std::vector<LabProblem> problems;
    std::string error;  // why the lab could not run, if it could not
};

class LevelLab {
public:
    explicit LevelLab(LevelLabOptions options);
    // Asks the run to stop and waits for the attempts it is playing.
    ~LevelLab();
    LevelLab(const LevelLab&) = delete;
    LevelLab& operator=(const LevelLab&) = delete;

    // Each frame, with the level as it stands and a clock in seconds: a change waits for the
    // level to rest, then the run on the old level is asked to stop and a new one starts once it
    // has. Never waits on the workers.
    void Follow(const LevelEditor& level, double now);
    LabView View() const;

    // How a figure sits beside the same model's figure on the levels before and after: "between
    // its neighbours", "easier than level 6", "harder than level 8" (the intervals apart), or
    // "about as hard as level 6" (they overlap on the side it leaves the curve).
    static std::string Placement(const lab::PlayerStats& level, const lab::PlayerStats* before,
                                 int beforeLevel, const lab::PlayerStats* after, int afterLevel);

private:
    struct Run;
    void StartRun(const LevelEditor& level);
    static void Play(Run& run);

    LevelLabOptions options_;
    std::optional<Json> seenScene_, seenEntry_;
    double changedAt_ = 0;
    bool pending_ = true;  // the level has not been run as it stands
    int runs_ = 0;
    std::unique_ptr<Run> run_;
    std::vector<std::unique_ptr<Run>> kept_;  // finished runs with problems: their replays' files
    // Shared with the run's thread.
    mutable std::mutex mutex_;
    std::shared_ptr<LabView> view_;
    std::optional<std::vector<lab::PlayerStats>> before_, after_;
};

}  // namespace editor
