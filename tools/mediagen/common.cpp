/*
 * Builds output paths, writes whole files and computes repeatable noise for the generator. The
 * path functions read the root that SetOutputRoot stores without a lock, so it must be set before
 * the jobs start. Fbm2 layers ValueNoise2, which draws its lattice values from HashCell.
 */
#include "tools/mediagen/common.h"

#include <cstdio>
#include <stdexcept>

namespace mediagen {
namespace {
std::filesystem::path g_root;

uint32_t HashCell(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
}  // namespace

void SetOutputRoot(const std::filesystem::path& root) {
    g_root = root;
}

std::filesystem::path MediaPath(std::string_view gamePath) {
    std::string name(gamePath);
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    std::filesystem::path file = g_root / "media" / std::filesystem::path(name);
    std::filesystem::create_directories(file.parent_path());
    return file;
}

std::filesystem::path RootPath(std::string_view name) {
    return g_root / std::string(name);
}

void WriteBytes(const std::filesystem::path& file, const void* data, size_t size) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) throw std::runtime_error("cannot write " + file.string());
    const bool ok = std::fwrite(data, 1, size, f) == size;
    // Buffered data may fail to reach the disk only at fclose, so its result counts too. It is
    // called first, which closes the file after a short write as well.
    if (std::fclose(f) != 0 || !ok) throw std::runtime_error("write failed: " + file.string());
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    WriteBytes(file, text.data(), text.size());
}

double ValueNoise2(double x, double y, uint32_t seed, int periodX) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = SmoothStep(x - x0);
    const double fy = SmoothStep(y - y0);
    auto cell = [&](int cx, int cy) {
        // % keeps the sign of a negative cell, so the period is added and reduced again: -1 with
        // period 8 gives 7.
        if (periodX > 0) cx = ((cx % periodX) + periodX) % periodX;
        return (HashCell(cx, cy, seed) & 0xFFFFFF) / double(0xFFFFFF);
    };
    const double a = Lerp(cell(x0, y0), cell(x0 + 1, y0), fx);
    const double b = Lerp(cell(x0, y0 + 1), cell(x0 + 1, y0 + 1), fx);
    return Lerp(a, b, fy);
}

double Fbm2(double x, double y, uint32_t seed, int octaves, int periodX) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise2(x, y, seed + i * 101u, periodX);
        norm += amp;
        x *= 2;
        y *= 2;
        // The period doubles with the coordinates, so each octave repeats over the same stretch of
        // the input.
        periodX *= 2;
        amp *= 0.5;
    }
    // Brings the sum back to [0, 1]; octaves must be at least 1.
    return sum / norm;
}

}  // namespace mediagen
