// A picture's decode takes only what its declared size needs, whatever its chunks claim: the fuzz
// find is a 14 KB PNG that declares 800 x 600 and then a chunk of 1.9 GB, which the decoder used
// to make room for before finding the file ended.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/loaders.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// The process's largest address-space size so far (VmPeak), in KB; -1 when unknown.
long PeakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmPeak:", 0) == 0) return std::stol(line.substr(7));
    return -1;
}

struct Decode {
    bool decoded = false;
    long peakRiseMb = -1;
};

// Decodes `file` in a child process, whose largest size starts at its size when it is forked,
// and tells by how much that rose.
Decode DecodeInChild(const std::vector<uint8_t>& file) {
    int answer[2];
    if (pipe(answer) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        const long before = PeakKb();
        engine::Pixels pixels;
        Decode result;
        result.decoded = engine::DecodePicture(file, pixels);
        result.peakRiseMb = before < 0 ? -1 : (PeakKb() - before) / 1024;
        const bool sent = write(answer[1], &result, sizeof result) == sizeof result;
        _exit(sent ? 0 : 1);
    }
    close(answer[1]);
    Decode result;
    if (read(answer[0], &result, sizeof result) != sizeof result) result = Decode{};
    close(answer[0]);
    waitpid(child, nullptr, 0);
    return result;
}

// An 800 x 600 picture needs 2 MB as RGBA; the decoder takes a few times that on the way.
constexpr long kDecodeRiseLimitMb = 64;

TEST(PictureMemoryTest, ADecodeTakesOnlyWhatThePicturesDeclaredSizeNeeds) {
    const fs::path find = fs::path(__FILE__).parent_path().parent_path() /
                          "fuzz/regressions/picture/picture-asks-2gb.png";
    const auto bytes = testing_support::ReadBytes(find);
    ASSERT_EQ(bytes.size(), 14195u);
    const Decode damaged = DecodeInChild(bytes);
    ASSERT_GE(damaged.peakRiseMb, 0) << "measured";
    EXPECT_FALSE(damaged.decoded);
    EXPECT_LT(damaged.peakRiseMb, kDecodeRiseLimitMb);

    const testing_support::ScopedWorkFolder folder;
    testing_support::WritePng("whole.png", 800, 600, 10, 20, 30);
    const Decode whole = DecodeInChild(testing_support::ReadBytes("whole.png"));
    EXPECT_TRUE(whole.decoded) << "a picture of that size decodes within what it may take";
    EXPECT_LT(whole.peakRiseMb, kDecodeRiseLimitMb);
}

}  // namespace
