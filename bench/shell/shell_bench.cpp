// The random refills against each other and against the standard library's MT19937, and one
// frame of the headless engine with every asset slot of stage play in use.
//
// Run from the build folder so that media/ is found: ./bench/shell/shell_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "engine/engine.h"
#include "engine/headless.h"
#include "shell/assets.h"
#include "shell/random.h"

namespace {

void BM_RefillPortable(benchmark::State& state) {
    SeedRandom(5489);
    g_RandomUseMmx = 0;
    for (auto _ : state) {
        RefillRandom();
        benchmark::DoNotOptimize(g_RandomOutput[623]);
    }
}
BENCHMARK(BM_RefillPortable);

void BM_RefillPacked(benchmark::State& state) {
    SeedRandom(5489);
    for (auto _ : state) {
        RefillRandomMmx();
        benchmark::DoNotOptimize(g_RandomOutput[623]);
    }
}
BENCHMARK(BM_RefillPacked);

void BM_RefillByTable(benchmark::State& state) {
    SeedRandom(5489);
    for (auto _ : state) {
        RefillRandomByTable();
        benchmark::DoNotOptimize(g_RandomOutput[623]);
    }
}
BENCHMARK(BM_RefillByTable);

// 624 outputs of the standard library's generator: one refill's worth.
void BM_StdMt19937(benchmark::State& state) {
    std::mt19937 generator(5489);
    for (auto _ : state) {
        uint32_t sum = 0;
        for (int i = 0; i < 624; ++i)
            sum += generator();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StdMt19937);

void BM_SyncWithEverySlotLoaded(benchmark::State& state) {
    engine::HeadlessBackend backend;
    engine::ResetEngine(&backend);
    SetSyncRate(0);  // no pacing: the frame's own work only
    if (std::filesystem::exists("media")) {
        ResetAssetQueue();
        QueueStageAssets();
        LoadQueuedAssets();
        SetUpLoadedAssets();
    } else {
        state.SkipWithError("no media folder: run from the build folder");
        return;
    }
    for (int id = 2; id <= 23; ++id)
        LoopObject(id);
    for (auto _ : state)
        Sync();
}
BENCHMARK(BM_SyncWithEverySlotLoaded);

}  // namespace

BENCHMARK_MAIN();
