// The model worker: a helper process that parses model files for the game, so that a library
// fault on a damaged file (a crash, an abort, a runaway allocation or loop) ends the helper and
// never the game. It is started with posix_spawn on the first load, which is safe in a program
// that already runs threads, and again after it dies. It runs under a memory cap and the game
// waits for it under a time cap; the loader decodes and checks its answer (core/model_wire.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

inline constexpr uint64_t kMaxModelFileBytes = 64ull << 20;      // larger files are not parsed
inline constexpr uint64_t kModelWorkerMemoryBytes = 1ull << 30;  // the worker's address space
inline constexpr int kModelWorkerTimeLimitMs = 5000;             // one file, request to answer
inline constexpr uint32_t kMaxModelAnswerBytes = 256u << 20;

// The exchange, host byte order: a request is a u32 length and an absolute path; the answer is
// a u32 length and that many bytes of EncodeModel, a length of 0 when the library refused the
// file.
inline constexpr uint32_t kMaxModelPathBytes = 4096;

// The worker's encoded answer for the file at `path`; nullopt when the library refused the file
// or the worker died, ran past the time cap or answered past the size cap.
std::optional<std::vector<uint8_t>> ParseInModelWorker(const std::string& path);

// Ends the worker if one runs; the next parse starts a fresh one.
void StopModelWorker();

// How many workers this process has started: one, plus one after each that died or was ended.
uint64_t ModelWorkerStarts();

// For tests of the game's side: `program` stands in for the worker from the next start on, and
// each answer is awaited for `timeLimitMs`. An empty program restores the worker and its cap.
void UseModelWorkerProgram(const std::string& program, int timeLimitMs);

}  // namespace engine
