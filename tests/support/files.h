// Small files made by tests: a working folder of their own, pictures, sounds and models.
#pragma once

#include <stb/stb_image_write.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

// Makes a fresh folder the working folder for the life of the object.
class ScopedWorkFolder {
  public:
    // The old working folder is saved in the initialiser list, before the body changes it, because
    // the destructor has to go back there.
    ScopedWorkFolder() : previous_(std::filesystem::current_path()) {
        // `mkdtemp` writes the chosen name over the six X's in place, so the pattern has to be a
        // writable string and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "vantorra-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        std::filesystem::current_path(folder_);
    }
    ~ScopedWorkFolder() {
        // The process leaves the folder before deleting it, so that it never stands in a folder
        // that is gone.
        std::filesystem::current_path(previous_);
        std::error_code error;
        // Passing `error` makes a failed removal a silent result instead of an exception leaving
        // the destructor.
        std::filesystem::remove_all(folder_, error);
    }
    const std::filesystem::path& Path() const { return folder_; }

  private:
    // The working folder belongs to the whole process, so objects of this class must be nested and
    // not overlap across threads.
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

inline void MakeParent(const std::filesystem::path& path) {
    // A bare name such as "a.png" has an empty parent, and there is then no folder to create.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    MakeParent(path);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A picture of one colour.
inline void WritePng(const std::filesystem::path& path, int width, int height, uint8_t r, uint8_t g,
                     uint8_t b) {
    MakeParent(path);
    // The cast comes first so that the whole product is computed as `size_t`; 2 by 3 pixels give
    // 24 bytes.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
}

// Silence as 16-bit mono PCM at 22050 Hz, lasting `ms`.
inline void WriteWav(const std::filesystem::path& path, int ms) {
    // Multiplying before dividing keeps short lengths: 100 ms gives 2205 samples and 4410 bytes.
    // The 32-bit product holds lengths up to 194783 ms.
    const uint32_t rate = 22050, samples = rate * ms / 1000, data = samples * 2;
    std::vector<uint8_t> bytes;
    // Low byte first, as RIFF demands: 22050 is 0x5622 and goes out as 22 56 00 00.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data header, then the samples.
    put32(36 + data);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(data);
    bytes.resize(bytes.size() + data, 0);
    WriteBytes(path, bytes);
}

// A text X model of one triangle, without animation.
inline void WriteTriangleModel(const std::filesystem::path& path) {
    const std::string text =
        "xof 0303txt 0032\n"
        "Frame Root {\n"
        " FrameTransformMatrix { 1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;; "
        "}\n"
        " Mesh Tri {\n"
        "  3; 0.0;0.0;0.0;, 10.0;0.0;0.0;, 0.0;10.0;0.0;;\n"
        "  1; 3;0,1,2;;\n"
        " }\n"
        "}\n";
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

inline std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) {
        // The unsigned product wraps, so a seed gives the same bytes on each run. Bits 16 to 23
        // are taken because the low bits of such a generator repeat quickly.
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    // A file that cannot be opened reads as an empty vector, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

}  // namespace testing_support
