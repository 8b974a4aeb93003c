// A file within its kind's size that memory cannot hold fails to load as a damaged one does: the
// slot stays empty and the program goes on, rather than ending on std::bad_alloc.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine_fixture.h"
#include "support/files.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTORRA_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VANTORRA_TEST_ASAN 1
#endif

namespace {

// The process's address-space size (VmSize), in bytes; 0 when unknown.
rlim_t AddressSpaceBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return static_cast<rlim_t>(std::stol(line.substr(7))) << 10;
    return 0;
}

// Runs `load` in a child process whose address space may grow by only `room` bytes; whether
// it returned, and with the slot empty.
bool ReturnsEmptyWithLittleMemory(const std::function<bool()>& loadTakes, rlim_t room) {
    const pid_t child = fork();
    if (child == 0) {
        const rlim_t size = AddressSpaceBytes();
        const rlimit limit{size + room, size + room};
        if (size == 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
        // An exception that left the load would end the game: here it ends the child alone.
        try {
            _exit(loadTakes() ? 1 : 0);
        } catch (...) {
            _exit(3);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Loader {
    const char* name;
    std::function<bool(const char* path)> loadTakes;
};

class OutOfMemoryTest : public EngineTest {
  protected:
    testing_support::ScopedWorkFolder folder_;
};

TEST_F(OutOfMemoryTest, AFileMemoryCannotHoldLeavesItsSlotEmpty) {
#if defined(VANTORRA_TEST_ASAN)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space cap";
#endif
    constexpr uint64_t kFileBytes = 30u << 20;  // within every kind's cap
    constexpr rlim_t kRoom = 8u << 20;
    const char* path = "big.bin";
    std::ofstream(path).close();
    std::filesystem::resize_file(path, kFileBytes);
    const Loader loaders[] = {
        {"picture",
         [](const char* p) {
             LoadImage(p, 5, 0);
             return IsImageLoaded(5) != 0;
         }},
        {"sound",
         [](const char* p) {
             LoadSound(p, 5);
             return GetSoundExist(5) != 0;
         }},
        {"music",
         [](const char* p) {
             LoadMusic(p, 5);
             return GetMusicExist(5) != 0;
         }},
        {"model",
         [](const char* p) {
             LoadObject(p, 5);
             return IsObjectLoaded(5) != 0;
         }},
    };
    for (const Loader& loader : loaders)
        EXPECT_TRUE(ReturnsEmptyWithLittleMemory([&] { return loader.loadTakes(path); }, kRoom))
            << loader.name;
}

}  // namespace
