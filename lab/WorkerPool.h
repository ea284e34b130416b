#pragma once
// Spreads job lines over worker processes: each worker is this program started again (posix_spawn
// of /proc/self/exe, or of another skyhand binary) with the given arguments; it reads one job per line on its
// standard input and answers each with one line on its standard output. A worker gets its next job as soon as
// it has answered, so slow jobs do not hold up the rest. Its standard error goes to a log file.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lab {

struct WorkerPoolOptions {
    int workers = 1;
    std::string program = "/proc/self/exe";  // the skyhand binary
    std::vector<std::string> arguments;      // after the program name
    std::filesystem::path logDir;            // worker-N.log files go here
    // Asked a few times a second: once true, no more jobs are handed out; the workers finish the
    // jobs they are playing and RunJobs returns, with no answer for the jobs never played.
    std::function<bool()> stop;
};

// The answers in job order; none for a job whose worker died on it (the pool starts a new
// worker for the jobs left). `onAnswer` is called after each answer with the count so far.
std::vector<std::optional<std::string>> RunJobs(const std::vector<std::string>& jobs,
                                                const WorkerPoolOptions& options,
                                                const std::function<void(std::size_t done)>& onAnswer);

}  // namespace lab
