// Shared helpers of the media generator: output paths, deterministic noise, small maths.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mediagen {

// The folder that receives media/ (set once by main before any writer runs).
void SetOutputRoot(const std::filesystem::path& root);
// Turns a game path such as "bgm\title.mp3" (relative to media\) into the file to write,
// creating its folder. The name stays byte-exact.
std::filesystem::path MediaPath(std::string_view gamePath);
// A path directly under the output root (tuning files, contact sheet).
std::filesystem::path RootPath(std::string_view name);
void WriteBytes(const std::filesystem::path& file, const void* data, size_t size);
void WriteText(const std::filesystem::path& file, const std::string& text);

constexpr double kPi = 3.14159265358979323846;
inline double Radians(double degrees) {
    return degrees * kPi / 180.0;
}
inline double Clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
inline double SmoothStep(double t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

// A small deterministic generator (xorshift64*): the same seed gives the same media.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 2685821657736338717ull;
    }
    double Uniform() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int lo, int hi) { return lo + static_cast<int>(Uniform() * (hi - lo + 1)); }

  private:
    uint64_t state_;
};

// Smooth value noise in [0, 1] over a periodic lattice (period in lattice cells, 0 = none).
double ValueNoise2(double x, double y, uint32_t seed, int periodX = 0);
double Fbm2(double x, double y, uint32_t seed, int octaves, int periodX = 0);

}  // namespace mediagen
