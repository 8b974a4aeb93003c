// Every model of the media set loaded with the library in this process, and through the model
// worker as the game loads them, with the slowest single load of each way ("slowest_ms"), which
// should stay within one 14 ms frame. BM_InProcessThenIsolatedPerModel gives the ratio of the two
// totals measured side by side; the smallest model's benchmarks give what starting a worker costs.
//
// BM_Model/<file> loads one model both ways in turn and gives each way's median single load:
// the figure to hold to the frame, since a median is little moved by other programs on the machine.
// BM_WallBlocks loads one file into the maze's 324 wall slots, where the loader reuses its last
// model; the other benchmarks load other files in turn or forget that model before each load.
//
// BM_GameLoad runs the game's whole load, headless, from a copy of the build folder: with the media
// as generated, and with the wall block swapped for a model that takes the library a minute (90,000
// vertices at one place), which the load names 324 times. "load_s" is the load's length up to the
// first frame of stage play; "assets_loaded" says how many of the queued slots it filled.
//
// ./bench/models/models_bench
// ./bench/models/models_bench --benchmark_filter=BM_Model/   (every model's medians)
// ./bench/models/models_bench --benchmark_filter=BM_GameLoad
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "core/loaders.h"
#include "core/model_worker.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "shell/assets.h"
#include "shell/game.h"
#include "shell/scene.h"
#include "support/damaged_models.h"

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

// Argument 1: a fresh worker for every pass; 0: the worker of the previous pass goes on.
void BM_LoadAllModelsIsolated(benchmark::State& state) {
    LoadEveryModel(state, engine::LoadModelFile, state.range(0) != 0);
}
BENCHMARK(BM_LoadAllModelsIsolated)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two loads of every model side by side, so that both see the same load on the machine: the
// ratio of the totals ("isolated_per_in_process") and each way's slowest single load. The worker
// is fresh for every pass.
void BM_InProcessThenIsolatedPerModel(benchmark::State& state) {
    const std::vector<std::string> paths = MediaModels();
    double inProcessMs = 0, isolatedMs = 0, slowestInProcessMs = 0, slowestIsolatedMs = 0;
    const auto timed = [](auto load, const std::string& path, double& total, double& slowest) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(load(path));
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        total += took.count();
        slowest = std::max(slowest, took.count());
    };
    for (auto _ : state) {
        state.PauseTiming();
        engine::StopModelWorker();
        state.ResumeTiming();
        for (const std::string& path : paths) {
            timed(engine::LoadModelFileInProcess, path, inProcessMs, slowestInProcessMs);
            timed(engine::LoadModelFile, path, isolatedMs, slowestIsolatedMs);
        }
    }
    const auto passes = static_cast<double>(state.iterations());
    state.counters["in_process_ms"] = inProcessMs / passes;
    state.counters["isolated_ms"] = isolatedMs / passes;
    state.counters["isolated_per_in_process"] = isolatedMs / inProcessMs;
    state.counters["slowest_in_process_ms"] = slowestInProcessMs;
    state.counters["slowest_isolated_ms"] = slowestIsolatedMs;
}
BENCHMARK(BM_InProcessThenIsolatedPerModel)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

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
        engine::ForgetEarlierModelLoads();
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine::LoadModelFile(smallest));
    }
}
BENCHMARK(BM_SmallestModelFreshWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SmallestModelRunningWorker(benchmark::State& state) {
    const std::string smallest = SmallestModel();
    for (auto _ : state) {
        state.PauseTiming();
        engine::ForgetEarlierModelLoads();
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine::LoadModelFile(smallest));
    }
}
BENCHMARK(BM_SmallestModelRunningWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SmallestModelInProcess(benchmark::State& state) {
    const std::string smallest = SmallestModel();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::LoadModelFileInProcess(smallest));
}
BENCHMARK(BM_SmallestModelInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The maze's 324 wall blocks: one file loaded into slot after slot, as the game's load does.
void BM_WallBlocks(benchmark::State& state) {
    const std::string block = VANTORRA_BUILD_DIR "/media/壁床/仕切りブロック.x";
    for (auto _ : state)
        for (int slot = 0; slot < 18 * 18; ++slot)
            benchmark::DoNotOptimize(engine::LoadModelFile(block));
}
BENCHMARK(BM_WallBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One model loaded in process and through the running worker by turns.
void LoadOneModel(benchmark::State& state, const std::string& path) {
    engine::LoadModelFile(path);  // the worker is running before the first timed load
    std::vector<double> inProcess, isolated;
    const auto timed = [&path](auto load, std::vector<double>& times) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(load(path));
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
    };
    for (auto _ : state) {
        timed(engine::LoadModelFileInProcess, inProcess);
        engine::ForgetEarlierModelLoads();  // each isolated load asks the worker
        timed(engine::LoadModelFile, isolated);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["median_in_process_ms"] = Median(inProcess);
    state.counters["median_isolated_ms"] = Median(isolated);
}

void RegisterEachModel() {
    const std::string media = VANTORRA_BUILD_DIR "/media/";
    for (const std::string& path : MediaModels())
        benchmark::RegisterBenchmark(("BM_Model/" + path.substr(media.size())).c_str(),
                                     LoadOneModel, path)
            ->Iterations(15)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

int LoadedAssets() {
    int loaded = 0;
    for (int i = 0; i < g_AssetQueueCount; ++i) {
        const AssetQueueEntry& entry = g_AssetQueue[i];
        loaded += entry.kind == kAssetObject  ? IsObjectLoaded(entry.slot)
                  : entry.kind == kAssetImage ? IsImageLoaded(entry.slot)
                                              : GetSoundExist(entry.slot);
    }
    return loaded;
}

// Argument 1: the slow wall block in place of the generated one.
void BM_GameLoad(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path build = VANTORRA_BUILD_DIR;
    testing_support::ScopedWorkFolder folder;
    testing_support::MirrorFolder(build / "media", "media");
    for (const char* tuning : {"speed.txt", "particle.txt"})
        fs::create_symlink(build / tuning, tuning);
    if (state.range(0) != 0) {
        const fs::path block = "media/壁床/仕切りブロック.x";
        fs::remove(block);
        testing_support::WriteText(block, testing_support::SlowModel(90000, 1));
    }
    double seconds = 0;
    for (auto _ : state) {
        engine::HeadlessBackend backend;
        engine::ResetEngine(&backend);
        g_AssetsLoaded = 0;
        g_SceneState = kSceneNone;
        const auto start = std::chrono::steady_clock::now();
        backend.SetFrameHook([&](uint64_t, const engine::State&) {
            if (g_SceneState != kSceneStage) return;
            seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            backend.Close();
        });
        RunGame();
    }
    state.counters["load_s"] = seconds / static_cast<double>(state.iterations());
    state.counters["assets_loaded"] = LoadedAssets();
    state.counters["assets_queued"] = g_AssetQueueCount;
}
BENCHMARK(BM_GameLoad)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    RegisterEachModel();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
