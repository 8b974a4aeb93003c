// The pose of a model at an animation frame: the global transform of each of its nodes.
#pragma once

#include <vector>

#include "core/state.h"

namespace engine {
// Fills `globals` (resized to the node count, no allocation once large enough) with every node's
// transform at `frame`: positions and scales interpolated linearly, rotations spherically,
// clamped at the first and last key.
void EvaluatePose(const Model& model, float frame, std::vector<Mat4>& globals);
}  // namespace engine
