/*
 * The initialiser of g_named selects the worker, so no explicit call is needed.
 */
#include "support/built_model_worker.h"

namespace {

const bool g_named = [] {
    testing_support::UseBuiltModelWorker();
    return true;
}();

}  // namespace
