#include "core/model_worker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>

extern char** environ;

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

struct Worker {
    pid_t pid = -1;
    int socket = -1;
    pid_t owner = -1;  // the process that started it: a forked copy of the game starts its own
};

// Everything the exchanges share, behind one lock: the requests and answers of two threads must
// not interleave. Reached through a function so that a program may name its worker before main.
struct Workers {
    std::mutex lock;
    Worker worker;
    uint64_t starts = 0;
    std::string program;  // empty: the worker beside the running program
    int timeLimitMs = kModelWorkerTimeLimitMs;
    bool toldMissing = false;
};

Workers& TheWorkers() {
    static Workers workers;
    return workers;
}

// The worker beside the running program, or "" when there is none; the first miss says so once.
std::string WorkerBesideThisProgram(Workers& workers) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto beside = self.parent_path() / VANTORRA_MODEL_WORKER_NAME;
    if (!error && access(beside.c_str(), X_OK) == 0) return beside.string();
    if (!workers.toldMissing)
        std::fprintf(stderr, "vantorra: no model worker at %s; models will not load\n",
                     beside.c_str());
    workers.toldMissing = true;
    return "";
}

// Starts the worker on one end of a socket pair as its standard input and output. Signals the
// game blocks or handles are reset, and the worker's messages go nowhere: a load prints nothing.
bool Start(Workers& workers) {
    const std::string program =
        workers.program.empty() ? WorkerBesideThisProgram(workers) : workers.program;
    if (program.empty()) return false;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (failed != 0) {
        close(ends[0]);
        return false;
    }
    workers.worker = Worker{pid, ends[0], getpid()};
    ++workers.starts;
    return true;
}

void Stop(Worker& worker) {
    if (worker.socket >= 0) close(worker.socket);
    if (worker.pid > 0 && worker.owner == getpid()) {
        kill(worker.pid, SIGKILL);
        while (waitpid(worker.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    worker = Worker{};
}

bool SendAll(int socket, const void* data, size_t size) {
    const auto* at = static_cast<const uint8_t*>(data);
    while (size > 0) {
        // No SIGPIPE when the worker is gone: the failed send says so.
        const ssize_t sent = send(socket, at, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        at += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

enum class Received { kAll, kClosed, kLate };

// Receives exactly `size` bytes unless the worker closes its end or the deadline passes.
Received ReceiveAll(int socket, void* data, size_t size, Clock::time_point deadline) {
    auto* at = static_cast<uint8_t*>(data);
    while (size > 0) {
        const ssize_t got = recv(socket, at, size, MSG_DONTWAIT);
        if (got > 0) {
            at += got;
            size -= static_cast<size_t>(got);
            continue;
        }
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) return Received::kClosed;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return Received::kLate;
        pollfd waiting{socket, POLLIN, 0};
        if (poll(&waiting, 1, static_cast<int>(left.count()) + 1) < 0 && errno != EINTR)
            return Received::kClosed;
    }
    return Received::kAll;
}

enum class Outcome {
    kAnswered,
    kRefused,     // the library refused the file
    kBrokenOnIt,  // the worker took the file, then died, ran late or answered past the cap
    kGoneBefore,  // the worker had ended before it took the request
    kNotTaken,    // none could be started, or it does not take requests as the worker does
};

Outcome Exchange(const Worker& worker, int timeLimitMs, const std::string& path,
                 std::vector<uint8_t>& answer) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeLimitMs);
    const auto size = static_cast<uint32_t>(path.size());
    if (!SendAll(worker.socket, &size, sizeof size) ||
        !SendAll(worker.socket, path.data(), path.size()))
        return Outcome::kGoneBefore;
    uint8_t taken = 0;
    switch (ReceiveAll(worker.socket, &taken, sizeof taken, deadline)) {
        case Received::kAll:
            if (taken != kRequestTaken) return Outcome::kNotTaken;
            break;
        case Received::kClosed:
            return Outcome::kGoneBefore;
        case Received::kLate:
            return Outcome::kNotTaken;
    }
    uint32_t length = 0;
    if (ReceiveAll(worker.socket, &length, sizeof length, deadline) != Received::kAll)
        return Outcome::kBrokenOnIt;
    if (length == 0) return Outcome::kRefused;
    if (length > kMaxModelAnswerBytes) return Outcome::kBrokenOnIt;
    answer.resize(length);
    if (ReceiveAll(worker.socket, answer.data(), length, deadline) != Received::kAll)
        return Outcome::kBrokenOnIt;
    return Outcome::kAnswered;
}

// One request to a running worker, started first if none runs. A worker that is dead, late or
// out of step is ended: a fresh one takes the next file.
Outcome Ask(Workers& workers, const std::string& path, std::vector<uint8_t>& answer) {
    Worker& worker = workers.worker;
    if (worker.pid > 0 && worker.owner != getpid()) Stop(worker);
    if (worker.pid <= 0 && !Start(workers)) return Outcome::kNotTaken;
    const Outcome outcome = Exchange(worker, workers.timeLimitMs, path, answer);
    if (outcome != Outcome::kAnswered && outcome != Outcome::kRefused) Stop(worker);
    return outcome;
}

}  // namespace

ModelWorkerAnswer ParseInModelWorker(const std::string& path) {
    using Kind = ModelWorkerAnswer::Kind;
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(path, error).string();
    if (error || absolute.size() > kMaxModelPathBytes) return {Kind::kNoWorker, {}};
    Workers& workers = TheWorkers();
    const std::lock_guard<std::mutex> lock(workers.lock);
    ModelWorkerAnswer result;
    Outcome outcome = Ask(workers, absolute, result.model);
    // Killed while idle, or out of memory: the file is not to blame, and a fresh worker gets it.
    if (outcome == Outcome::kGoneBefore) outcome = Ask(workers, absolute, result.model);
    switch (outcome) {
        case Outcome::kAnswered:
            result.kind = Kind::kModel;
            break;
        case Outcome::kRefused:
        case Outcome::kBrokenOnIt:
            result.kind = Kind::kFileFailed;
            break;
        case Outcome::kGoneBefore:
        case Outcome::kNotTaken:
            result.kind = Kind::kNoWorker;
            break;
    }
    return result;
}

void StopModelWorker() {
    Workers& workers = TheWorkers();
    const std::lock_guard<std::mutex> lock(workers.lock);
    Stop(workers.worker);
}

uint64_t ModelWorkerStarts() {
    Workers& workers = TheWorkers();
    const std::lock_guard<std::mutex> lock(workers.lock);
    return workers.starts;
}

pid_t ModelWorkerPid() {
    Workers& workers = TheWorkers();
    const std::lock_guard<std::mutex> lock(workers.lock);
    return workers.worker.pid;
}

void UseModelWorkerProgram(const std::string& program, int timeLimitMs) {
    Workers& workers = TheWorkers();
    const std::lock_guard<std::mutex> lock(workers.lock);
    Stop(workers.worker);
    workers.program = program;
    workers.timeLimitMs = program.empty() ? kModelWorkerTimeLimitMs : timeLimitMs;
}

}  // namespace engine
