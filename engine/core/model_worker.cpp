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

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

// One exchange at a time: the requests and answers of two threads must not interleave.
std::mutex g_exchange;

uint64_t g_starts = 0;
std::string g_standIn;  // a program in the worker's place, for tests
int g_timeLimitMs = kModelWorkerTimeLimitMs;

// Beside the running program first (the game as installed), else where the build put it.
std::string WorkerProgram() {
    if (!g_standIn.empty()) return g_standIn;
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto beside = self.parent_path() / VANTORRA_MODEL_WORKER_NAME;
        if (access(beside.c_str(), X_OK) == 0) return beside.string();
    }
    return VANTORRA_MODEL_WORKER_PATH;
}

// Starts the worker on one end of a socket pair as its standard input and output. Signals the
// game blocks or handles are reset, and the worker's messages go nowhere: a load prints nothing.
bool Start(Worker& worker) {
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
    const std::string program = WorkerProgram();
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
    worker = Worker{pid, ends[0], getpid()};
    ++g_starts;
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

// Receives exactly `size` bytes unless the worker closes its end or the deadline passes.
bool ReceiveAll(int socket, void* data, size_t size, Clock::time_point deadline) {
    auto* at = static_cast<uint8_t*>(data);
    while (size > 0) {
        const ssize_t got = recv(socket, at, size, MSG_DONTWAIT);
        if (got > 0) {
            at += got;
            size -= static_cast<size_t>(got);
            continue;
        }
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd waiting{socket, POLLIN, 0};
        if (poll(&waiting, 1, static_cast<int>(left.count()) + 1) < 0 && errno != EINTR)
            return false;
    }
    return true;
}

enum class Outcome { kAnswered, kRefused, kBroken };

Outcome Exchange(const Worker& worker, const std::string& path, std::vector<uint8_t>& answer) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(g_timeLimitMs);
    const auto size = static_cast<uint32_t>(path.size());
    if (!SendAll(worker.socket, &size, sizeof size) ||
        !SendAll(worker.socket, path.data(), path.size()))
        return Outcome::kBroken;
    uint32_t length = 0;
    if (!ReceiveAll(worker.socket, &length, sizeof length, deadline)) return Outcome::kBroken;
    if (length == 0) return Outcome::kRefused;
    if (length > kMaxModelAnswerBytes) return Outcome::kBroken;
    answer.resize(length);
    if (!ReceiveAll(worker.socket, answer.data(), length, deadline)) return Outcome::kBroken;
    return Outcome::kAnswered;
}

}  // namespace

std::optional<std::vector<uint8_t>> ParseInModelWorker(const std::string& path) {
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(path, error).string();
    if (error || absolute.size() > kMaxModelPathBytes) return std::nullopt;
    const std::lock_guard<std::mutex> lock(g_exchange);
    Worker& worker = TheWorker();
    if (worker.pid > 0 && worker.owner != getpid()) Stop(worker);
    if (worker.pid <= 0 && !Start(worker)) return std::nullopt;
    std::vector<uint8_t> answer;
    switch (Exchange(worker, absolute, answer)) {
        case Outcome::kAnswered:
            return answer;
        case Outcome::kRefused:
            return std::nullopt;
        case Outcome::kBroken:
            // Dead, late or out of step: a fresh worker takes the next file.
            Stop(worker);
            return std::nullopt;
    }
    return std::nullopt;
}

void StopModelWorker() {
    const std::lock_guard<std::mutex> lock(g_exchange);
    Stop(TheWorker());
}

uint64_t ModelWorkerStarts() {
    return g_starts;
}

void UseModelWorkerProgram(const std::string& program, int timeLimitMs) {
    const std::lock_guard<std::mutex> lock(g_exchange);
    Stop(TheWorker());
    g_standIn = program;
    g_timeLimitMs = program.empty() ? kModelWorkerTimeLimitMs : timeLimitMs;
}

}  // namespace engine
