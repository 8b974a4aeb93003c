// The check of the model worker's answer on arbitrary bytes, as from a worker that lies: an
// answer that passes must be safe to pose at any frame.
#include <span>

#include "core/model_wire.h"
#include "core/pose.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto imported = engine::DecodeModel(std::span(data, size));
    if (!imported) return 0;
    std::vector<engine::Mat4> globals;
    const engine::Model& model = imported->model;
    for (float frame : {-1.0f, 0.0f, model.frameCount / 2, model.frameCount + 1})
        engine::EvaluatePose(model, frame, globals);
    return 0;
}
