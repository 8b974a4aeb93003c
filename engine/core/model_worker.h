// The model worker: a helper process that parses model files for the game, so that a library
// fault on a damaged file (a crash, an abort, a runaway allocation or loop) ends the helper and
// never the game. It is started with posix_spawn on the first load, which is safe in a program
// that already runs threads, and again after it dies; it ends when the program that started it
// ends, whichever of its threads started it. It runs under a memory cap and the game waits for it
// under a time cap; the loader decodes and checks its answer (core/model_wire.h).
//
// The worker is run only from beside the running program (the game as installed, or build/ for
// the game of the build folder): no other path, so no file planted elsewhere is ever run. With
// none there every model load fails, and the first says so on stderr.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

inline constexpr uint64_t kMaxModelFileBytes = 64ull << 20;      // larger files are not parsed
inline constexpr uint64_t kModelWorkerMemoryBytes = 1ull << 30;  // the worker's address space
inline constexpr int kModelWorkerTimeLimitMs = 5000;             // one file, request to answer
inline constexpr uint32_t kMaxModelAnswerBytes = 256u << 20;

// The exchange, host byte order: a request is a u32 length and an absolute path. The worker
// answers kRequestTaken once it has read the whole request, then a u32 length and that many
// bytes of EncodeModel, a length of 0 when the library refused the file. The first byte tells a
// worker that died idle (killed, out of memory) from one that died on the file.
inline constexpr uint32_t kMaxModelPathBytes = 4096;
inline constexpr uint8_t kRequestTaken = 0xA5;

struct ModelWorkerAnswer {
    enum class Kind {
        kModel,       // `model` holds the worker's encoded answer
        kFileFailed,  // the library refused the file, or the worker died on it, ran past the
                      // time cap or answered past the size cap: the same bytes fail again
        kNoWorker,    // no worker took the request (missing, failing to start, out of step,
                      // or a path too long to send): nothing is known of the file's bytes
    };
    Kind kind = Kind::kNoWorker;
    std::vector<uint8_t> model;
};

// The worker's answer for the file at `path`. A worker found dead before it took the request is
// replaced and the request sent once more.
ModelWorkerAnswer ParseInModelWorker(const std::string& path);

// Ends the worker if one runs; the next parse starts a fresh one.
void StopModelWorker();

// How many workers this process has started: one, plus one after each that died or was ended.
uint64_t ModelWorkerStarts();

// The running worker's process id, or -1: for tests that end it from outside.
pid_t ModelWorkerPid();

// For programs that do not sit beside the worker (tests, benchmarks) and for tests of the
// game's side: `program` is run as the worker from the next start on, and each answer is awaited
// for `timeLimitMs`. An empty program restores the worker beside the running program and its cap.
void UseModelWorkerProgram(const std::string& program, int timeLimitMs);

}  // namespace engine
