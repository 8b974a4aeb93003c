#include "engine/files.h"

#include <filesystem>

namespace engine {
std::string HostPath(const char* path) {
    std::string result = path != nullptr ? path : "";
    for (char& c : result)
        if (c == '\\') c = '/';
    return result;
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
