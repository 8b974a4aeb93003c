// The model loader on arbitrary bytes: the load must fail or succeed, never end the process. The
// library runs in the model worker, so its own faults are contained; what runs here is the
// exchange, the answer's checks and the pictures' loads. At the end the harness tells how many
// loads succeeded and how many workers the faults used up.
#include <cstdio>

#include "core/model_worker.h"
#include "engine/objects.h"
#include "fuzz_input.h"

namespace {
uint64_t g_loads = 0, g_loaded = 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool reporting = [] {
        std::atexit([] {
            std::fprintf(stderr, "model loads: %llu, loaded: %llu, workers started: %llu\n",
                         static_cast<unsigned long long>(g_loads),
                         static_cast<unsigned long long>(g_loaded),
                         static_cast<unsigned long long>(engine::ModelWorkerStarts()));
        });
        return true;
    }();
    (void)reporting;
    const std::string path = fuzzing::WriteInput(data, size, "model.x");
    LoadObject(path.c_str(), 1);
    ++g_loads;
    g_loaded += IsObjectLoaded(1);
    DeleteObject(1);
    return 0;
}
