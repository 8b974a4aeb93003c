// Every model of the media set loaded with the library in this process, and through the model
// worker as the game loads them. The worker is started afresh for every pass, as at a game start,
// so the first load of a pass includes starting it. Each pass also reports its slowest single
// load ("slowest_ms"), which should stay within one 14 ms frame.
//
// ./bench/models/models_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "core/loaders.h"
#include "core/model_worker.h"

namespace {

std::vector<std::string> MediaModels() {
    std::vector<std::string> paths;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(VANTORRA_BUILD_DIR "/media"))
        if (entry.path().extension() == ".x") paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

template <typename Load>
void LoadEveryModel(benchmark::State& state, Load load, bool freshWorker) {
    const std::vector<std::string> paths = MediaModels();
    double slowestMs = 0;
    for (auto _ : state) {
        if (freshWorker) {
            state.PauseTiming();
            engine::StopModelWorker();
            state.ResumeTiming();
        }
        for (const std::string& path : paths) {
            const auto start = std::chrono::steady_clock::now();
            auto model = load(path);
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            slowestMs = std::max(slowestMs, took.count());
            if (model == nullptr) state.SkipWithError(("failed: " + path).c_str());
            benchmark::DoNotOptimize(model);
        }
    }
    state.counters["models"] = static_cast<double>(paths.size());
    state.counters["slowest_ms"] = slowestMs;
}

void BM_LoadAllModelsInProcess(benchmark::State& state) {
    LoadEveryModel(state, engine::LoadModelFileInProcess, false);
}
BENCHMARK(BM_LoadAllModelsInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadAllModelsIsolated(benchmark::State& state) {
    LoadEveryModel(state, engine::LoadModelFile, true);
}
BENCHMARK(BM_LoadAllModelsIsolated)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string SmallestModel() {
    const std::vector<std::string> paths = MediaModels();
    return *std::min_element(paths.begin(), paths.end(), [](const auto& a, const auto& b) {
        return std::filesystem::file_size(a) < std::filesystem::file_size(b);
    });
}

// The smallest model through a fresh worker each time, as a worker per load would give, against
// the same through the running worker: the difference is what starting a worker costs.
void BM_SmallestModelFreshWorker(benchmark::State& state) {
    const std::string smallest = SmallestModel();
    for (auto _ : state) {
        state.PauseTiming();
        engine::StopModelWorker();
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine::LoadModelFile(smallest));
    }
}
BENCHMARK(BM_SmallestModelFreshWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SmallestModelRunningWorker(benchmark::State& state) {
    const std::string smallest = SmallestModel();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::LoadModelFile(smallest));
}
BENCHMARK(BM_SmallestModelRunningWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SmallestModelInProcess(benchmark::State& state) {
    const std::string smallest = SmallestModel();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::LoadModelFileInProcess(smallest));
}
BENCHMARK(BM_SmallestModelInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
