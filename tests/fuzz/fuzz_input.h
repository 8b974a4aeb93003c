// The fuzz harnesses' shared part: the readers under test take file names, so each input is
// written to a file in a private folder, made once per process and removed at its end.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzing {

inline const std::filesystem::path& InputFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vantorra-fuzz-XXXXXX").string();
        std::filesystem::path made = mkdtemp(pattern.data());
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(InputFolder(), error);
        });
        return made;
    }();
    return folder;
}

// Writes the input as `name` in the private folder and gives its full path.
inline std::string WriteInput(const uint8_t* data, size_t size, const char* name) {
    const std::string path = (InputFolder() / name).string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
    return path;
}

}  // namespace fuzzing
