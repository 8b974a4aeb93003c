// Without libFuzzer, each harness is this program: it runs the harness once over every file it
// is given, folders searched through, so that the harnesses build and their saved inputs are
// replayed with every test run. "-only=.x" (repeatable) keeps files of those extensions, and
// files without one: saved inputs are named "crash-<hash>" and the like. Hidden files are
// skipped.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool Wanted(const std::filesystem::path& path, const std::vector<std::string>& extensions) {
    if (path.filename().string().front() == '.') return false;
    const std::string extension = path.extension().string();
    return extensions.empty() || extension.empty() ||
           std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

void Replay(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> extensions;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("-only=", 0) == 0) {
            extensions.push_back(argument.substr(6));
        } else if (std::filesystem::is_directory(argument)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(argument))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else {
            files.push_back(argument);
        }
    }
    std::sort(files.begin(), files.end());
    int replayed = 0;
    for (const auto& file : files)
        if (Wanted(file, extensions)) {
            Replay(file);
            ++replayed;
        }
    std::printf("replayed %d inputs\n", replayed);
    return 0;
}
