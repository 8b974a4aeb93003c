// Files. Game paths use backslashes ("media\bgm\title.mp3"); the engine turns them into '/'
// and keeps every name byte-exact.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// Non-zero when the file exists.
int FileExist(const char* path);
// Renames `from` to `to`; does nothing when `to` exists.
void MoveFileTo(const char* from, const char* to);

namespace engine {
// The largest file of each kind that is read: a larger one is treated as missing. Each lies far
// above the largest of its kind in the media set (in brackets). Models have theirs, 64 MB, with
// the model worker (core/model_worker.h).
inline constexpr uint64_t kMaxPictureFileBytes = 32ull << 20;   // (226 KB)
inline constexpr uint64_t kMaxSoundFileBytes = 64ull << 20;     // (282 KB)
inline constexpr uint64_t kMaxMusicFileBytes = 128ull << 20;    // (836 KB)
inline constexpr uint64_t kMaxMovieFileBytes = 512ull << 20;    // (913 KB)
inline constexpr uint64_t kMaxTextTableFileBytes = 1ull << 20;  // speed.txt, particle.txt (1.2 KB)
inline constexpr uint64_t kSaveFileBytes = 16;                  // data.dat: one record, no more
// The largest picture a file may declare (1100 x 800 in the media set): a picture declared
// larger is not decoded.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr uint64_t kMaxPicturePixels = 16ull << 20;

// The game path as a path of this system.
std::string HostPath(const char* path);

// The bytes of the file at `path` when it is a regular file (or a link to one) of at most
// `maxBytes`; nullopt when it is missing, unreadable, larger, a pipe, a device or a folder, or
// when memory runs out. Opening never blocks.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, uint64_t maxBytes);
// The same file, read whole, as a stream for fgets and fscanf; nullptr when ReadFileBytes
// would give nullopt. The caller closes it with fclose.
std::FILE* OpenFileStream(const std::string& path, uint64_t maxBytes);
}  // namespace engine
