// The model worker program (see core/model_worker.h): reads requests on standard input, parses
// each file with the library and answers on standard output, until the game closes its end.
#include <malloc.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <thread>

#include "core/model_import.h"
#include "core/model_wire.h"
#include "core/model_worker.h"

namespace {

bool ReadAll(void* data, size_t size) {
    auto* at = static_cast<uint8_t*>(data);
    while (size > 0) {
        const ssize_t got = read(STDIN_FILENO, at, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

bool WriteAll(const void* data, size_t size) {
    const auto* at = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t put = write(STDOUT_FILENO, at, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        at += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

// The caps hold for the worker's whole life: it cannot raise them again, and a crash leaves no
// core file behind.
bool CapResources() {
    const rlimit memory{engine::kModelWorkerMemoryBytes, engine::kModelWorkerMemoryBytes};
    const rlimit noCore{0, 0};
    return setrlimit(RLIMIT_AS, &memory) == 0 && setrlimit(RLIMIT_CORE, &noCore) == 0;
}

// Memory freed after one file stays with the worker for the next, up to 64 MB (a large model
// takes about 15): handing it back to the system and faulting it in again cost about a third of
// a large model's parse. Blocks over 32 MB, as a damaged file's counts ask for, still go back.
void KeepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

// Ends the worker as soon as the game has gone, even in the middle of a file: the game's end of
// the socket closes with it, and a worker whose game has gone gets another parent. (Not
// PR_SET_PDEATHSIG: that follows the thread that started the worker, which may end long before
// the game does.)
void EndWithTheGame() {
    const pid_t game = getppid();
    std::thread([game] {
        for (;;) {
            pollfd end{STDIN_FILENO, POLLRDHUP, 0};
            const int ready = poll(&end, 1, 500);
            if ((ready > 0 && end.revents != 0) || getppid() != game) _exit(0);
        }
    }).detach();
}

std::vector<uint8_t> Answer(const std::string& path) {
    try {
        if (auto model = engine::ImportModelFile(path)) return engine::EncodeModel(*model);
    } catch (const std::exception&) {
        // Out of memory under the cap, for one: the file is refused and the worker goes on.
    }
    return {};
}

}  // namespace

int main() {
    if (!CapResources()) return 1;
    KeepFreedMemory();
    EndWithTheGame();
    for (;;) {
        uint32_t size = 0;
        if (!ReadAll(&size, sizeof size) || size > engine::kMaxModelPathBytes) return 0;
        std::string path(size, '\0');
        if (!ReadAll(path.data(), size) || !WriteAll(&engine::kRequestTaken, 1)) return 0;
        const std::vector<uint8_t> answer = Answer(path);
        const auto length = static_cast<uint32_t>(answer.size());
        if (!WriteAll(&length, sizeof length) || !WriteAll(answer.data(), answer.size())) return 0;
    }
}
