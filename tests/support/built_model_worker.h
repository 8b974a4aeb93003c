// The model worker the build made, for programs that do not run from beside it (see
// tests/CMakeLists.txt): every program that links built_model_worker uses it from the start.
#pragma once

#include "core/model_worker.h"

namespace testing_support {

inline void UseBuiltModelWorker(int timeLimitMs = engine::kModelWorkerTimeLimitMs) {
    engine::UseModelWorkerProgram(VANTORRA_MODEL_WORKER_PATH, timeLimitMs);
}

}  // namespace testing_support
