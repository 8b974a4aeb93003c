// Every picture of the media set decoded from memory, by the engine's decoder (stb_image compiled
// into the engine, allocating within what each picture's declared size needs) and by the
// stb_image library as shipped, which the engine called before. BM_BoundedToShippedRatio runs the
// two in turn and gives the ratio of their totals ("ratio", 1.0 when equal).
//
// ./bench/pictures/pictures_bench
#include <benchmark/benchmark.h>
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "core/loaders.h"

namespace {

std::vector<std::vector<uint8_t>> MediaPictures() {
    std::vector<std::string> paths;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(VANTORRA_BUILD_DIR "/media"))
        if (entry.path().extension() == ".png") paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    std::vector<std::vector<uint8_t>> files;
    for (const std::string& path : paths)
        if (auto bytes = engine::ReadFileBytes(path, engine::kMaxPictureFileBytes))
            files.push_back(std::move(*bytes));
    return files;
}

bool DecodeBounded(const std::vector<uint8_t>& file) {
    engine::Pixels pixels;
    return engine::DecodePicture(file, pixels);
}

bool DecodeShipped(const std::vector<uint8_t>& file) {
    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width,
                                                &height, &channels, 4);
    // The engine copies the pixels out as well.
    engine::Pixels pixels;
    if (data != nullptr) pixels.rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return data != nullptr;
}

template <typename Decode>
double DecodeAllSeconds(const std::vector<std::vector<uint8_t>>& files, Decode decode,
                        benchmark::State& state) {
    const auto start = std::chrono::steady_clock::now();
    for (const auto& file : files)
        if (!decode(file)) state.SkipWithError("a picture did not decode");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DecodeBounded(benchmark::State& state) {
    const auto files = MediaPictures();
    for (auto _ : state)
        DecodeAllSeconds(files, DecodeBounded, state);
    state.counters["pictures"] = static_cast<double>(files.size());
}

void BM_DecodeShipped(benchmark::State& state) {
    const auto files = MediaPictures();
    for (auto _ : state)
        DecodeAllSeconds(files, DecodeShipped, state);
    state.counters["pictures"] = static_cast<double>(files.size());
}

void BM_BoundedToShippedRatio(benchmark::State& state) {
    const auto files = MediaPictures();
    double bounded = 0, shipped = 0;
    for (auto _ : state) {
        bounded += DecodeAllSeconds(files, DecodeBounded, state);
        shipped += DecodeAllSeconds(files, DecodeShipped, state);
    }
    state.counters["ratio"] = shipped > 0 ? bounded / shipped : 0;
}

}  // namespace

BENCHMARK(BM_DecodeBounded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeShipped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoundedToShippedRatio)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_MAIN();
