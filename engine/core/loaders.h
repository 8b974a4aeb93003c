// File loaders: models through Assimp in the model worker, pictures through stb_image. Each
// fails on a missing, damaged or oversized file and leaves its output empty; nothing is printed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/model_worker.h"
#include "core/state.h"
#include "engine/files.h"

namespace engine {
// Reads an X model with its meshes, materials, textures, node tree and animation; the library
// parses it in the model worker (core/model_worker.h), so a damaged file only fails the load. A
// file the worker failed on fails at once when loaded again with the same bytes.
std::shared_ptr<Model> LoadModelFile(const std::string& path);
// Forgets what earlier loads kept for loads of the same bytes: the last model, the files that
// failed (ResetEngine does).
void ForgetEarlierModelLoads();
// The same with the library in this process, unguarded: for measuring what the worker costs.
std::shared_ptr<Model> LoadModelFileInProcess(const std::string& path);
// Reads a picture as RGBA.
bool LoadPictureFile(const std::string& path, Pixels& out);
// Decodes a picture file's bytes as RGBA.
bool DecodePicture(std::span<const uint8_t> file, Pixels& out);
// ReadFileBytes (engine/files.h) within the model cap, for models and the pictures they name.
inline std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    return ReadFileBytes(path, kMaxModelFileBytes);
}
// An open file descriptor, closed with the handle.
class FileHandle {
  public:
    explicit FileHandle(int fd = -1) : fd_(fd) {}
    FileHandle(FileHandle&& other) noexcept : fd_(other.Release()) {}
    FileHandle& operator=(FileHandle&&) = delete;
    ~FileHandle();
    explicit operator bool() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // Hands the descriptor over: the caller closes it.
    int Release();

  private:
    int fd_;
};
// The file at `path` opened for reading, with its size, when it is a regular file of at most
// `maxBytes` (the rule of ReadFileBytes, for readers that stream); an empty handle otherwise.
FileHandle OpenRegularFile(const std::string& path, uint64_t maxBytes, uint64_t& size);
// Makes every pixel of the colour key transparent.
void ApplyColorKey(Pixels& pixels, const std::array<uint8_t, 3>& key);
}  // namespace engine
