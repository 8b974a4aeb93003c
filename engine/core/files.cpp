#include "engine/files.h"

#include <filesystem>
#include <fstream>

#include "core/loaders.h"

namespace engine {
std::string HostPath(const char* path) {
    std::string result = path != nullptr ? path : "";
    for (char& c : result)
        if (c == '\\') c = '/';
    return result;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    return bytes;
}
}  // namespace engine

int FileExist(const char* path) {
    std::error_code error;
    return std::filesystem::is_regular_file(engine::HostPath(path), error) ? 1 : 0;
}

void MoveFileTo(const char* from, const char* to) {
    const std::string target = engine::HostPath(to);
    std::error_code error;
    if (std::filesystem::exists(target, error)) return;
    std::filesystem::rename(engine::HostPath(from), target, error);
}
