/*
 * Runs the jobs in child processes from a single-threaded poll loop. RunJobs spawns the workers,
 * hands each one job through its input pipe and collects newline-ended answers from its output
 * pipe, feeding a worker again as soon as it has answered. `next` is the first job not handed out
 * and `done` counts the jobs that need no more waiting, so the loop ends when `done` reaches the
 * number of jobs. A worker with nothing left to do has its input closed, and its end of output
 * leads to Reap.
 */
#include "lab/WorkerPool.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <stdexcept>

extern char** environ;

namespace lab {
namespace {

struct Worker {
    pid_t pid = -1;
    int toWorker = -1;    // its standard input
    int fromWorker = -1;  // its standard output
    std::string buffer;
    std::optional<std::size_t> job;  // the job it is working on
};

// Reads errno, so call it before anything else can change that value.
std::runtime_error SystemError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

Worker Spawn(const WorkerPoolOptions& options, int number) {
    int in[2], out[2];
    // Close-on-exec keeps a worker from inheriting the pipe ends of the others; a stray copy of a
    // write end would hold back the end of file that the loop relies on. The dup2 actions below
    // give the child its two ends without that flag.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        throw SystemError("lab: cannot make a pipe for a worker");
    const std::string log = (options.logDir / ("worker-" + std::to_string(number) + ".log")).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    std::vector<std::string> args{options.program};
    args.insert(args.end(), options.arguments.begin(), options.arguments.end());
    // argv points into the strings of `args`, so `args` must be complete before this and outlive
    // the spawn call.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Worker w;
    const int failed =
        ::posix_spawn(&w.pid, options.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (failed != 0) {
        // posix_spawn returns its error number, while SystemError reads errno.
        errno = failed;
        ::close(in[1]);
        ::close(out[0]);
        throw SystemError("lab: cannot start a worker process");
    }
    w.toWorker = in[1];
    w.fromWorker = out[0];
    return w;
}

void Send(Worker& w, const std::string& job, std::size_t index) {
    const std::string line = job + "\n";
    std::size_t sent = 0;
    // A pipe may take only part of a long line, so the rest is written from where the last write
    // stopped.
    while (sent < line.size()) {
        const ssize_t n = ::write(w.toWorker, line.data() + sent, line.size() - sent);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;  // the worker is gone; its end of file reports the job as lost
        sent += static_cast<std::size_t>(n);
    }
    w.job = index;
}

void CloseInput(Worker& w) {
    if (w.toWorker >= 0) {
        ::close(w.toWorker);
        w.toWorker = -1;
    }
}

// Closes the input before waiting, so that a worker blocked on reading sees the end of its input
// instead of both sides waiting for each other. It blocks until the process exits; the pid of -1
// marks the entry for removal in RunJobs.
void Reap(Worker& w) {
    CloseInput(w);
    if (w.fromWorker >= 0)
        ::close(w.fromWorker);
    w.fromWorker = -1;
    int status = 0;
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    w.pid = -1;
}

}  // namespace

std::vector<std::optional<std::string>> RunJobs(const std::vector<std::string>& jobs,
                                                const WorkerPoolOptions& options,
                                                const std::function<void(std::size_t done)>& onAnswer) {
    std::vector<std::optional<std::string>> answers(jobs.size());
    if (jobs.empty())
        return answers;
    // With the signal ignored, a write to a dead worker fails with an error that Send can see. The
    // setting is process-wide and outlasts this call.
    std::signal(SIGPIPE, SIG_IGN);  // a worker that dies must not take the lab with it
    std::filesystem::create_directories(options.logDir);
    std::size_t next = 0, done = 0;
    int spawned = 0;
    std::vector<Worker> workers;
    auto feed = [&](Worker& w) {
        if (next < jobs.size()) {
            Send(w, jobs[next], next);
            ++next;
        } else {
            CloseInput(w);
        }
    };
    // No more workers than jobs, and at least one: 8 workers for 3 jobs gives 3, and 0 workers
    // gives 1.
    const int count = std::max(1, std::min<int>(options.workers, static_cast<int>(jobs.size())));
    for (int i = 0; i < count; ++i) {
        workers.push_back(Spawn(options, ++spawned));
        feed(workers.back());
    }
    constexpr int kStopCheckMs = 100;
    while (done < jobs.size()) {
        // Counts the jobs not handed out as done, so the loop waits only for those in progress.
        // With 10 jobs, 5 handed out and 2 answered, `done` goes from 2 to 7 and the 3 running
        // jobs bring it to 10.
        if (options.stop && next < jobs.size() && options.stop()) {
            done += jobs.size() - next;  // never to be played
            next = jobs.size();
            for (Worker& w : workers) {
                if (!w.job)
                    CloseInput(w);
            }
            if (done == jobs.size())
                break;
        }
        std::vector<pollfd> fds;
        for (const Worker& w : workers)
            fds.push_back({w.fromWorker, POLLIN, 0});
        // The timeout lets `stop` be asked even while no worker writes; without `stop` the wait
        // has no limit.
        const int ready = ::poll(fds.data(), fds.size(), options.stop ? kStopCheckMs : -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            throw SystemError("lab: waiting for the workers");
        }
        for (std::size_t i = 0; i < workers.size(); ++i) {
            if (fds[i].revents == 0)
                continue;
            Worker& w = workers[i];
            char chunk[65536];
            const ssize_t n = ::read(w.fromWorker, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n > 0) {
                w.buffer.append(chunk, static_cast<std::size_t>(n));
                // A read can end in mid-line or hold several lines: "a\nb" yields the answer "a"
                // and keeps "b" for the next read. A worker must write exactly one line per job,
                // since feed may already have set the next job when a second line is taken.
                for (std::size_t end; (end = w.buffer.find('\n')) != std::string::npos;) {
                    if (w.job) {
                        answers[*w.job] = w.buffer.substr(0, end);
                        w.job.reset();
                        ++done;
                        onAnswer(done);
                        feed(w);
                    }
                    w.buffer.erase(0, end + 1);
                }
                continue;
            }
            // End of its output: the worker has finished, or died.
            const bool lost = w.job.has_value();
            // The job is not tried again: its answer stays empty, but it counts as done.
            if (lost) {
                w.job.reset();
                ++done;
                onAnswer(done);
            }
            Reap(w);
            if (next < jobs.size()) {
                w = Spawn(options, ++spawned);
                feed(w);
            }
        }
        // Removal waits until after the loop because fds[i] belongs to workers[i]; a replacement
        // worker takes over its predecessor's slot for the same reason.
        std::erase_if(workers, [](const Worker& w) { return w.pid < 0; });
        if (workers.empty() && done < jobs.size())
            throw std::runtime_error("lab: every worker stopped with jobs left");
    }
    for (Worker& w : workers)
        Reap(w);
    return answers;
}

}  // namespace lab
