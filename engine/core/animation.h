// Object animation and particles, advanced once per rendered frame.
#pragma once

#include "core/state.h"

namespace engine {
// Advances every playing object by its speed and steps the particle emitters.
void AdvanceAnimations(State& state);
// Steps one emitter by one frame.
void StepEmitter(Emitter& emitter);
}  // namespace engine
