/*
 * Moves each existing object's frame along its play range, then steps each existing emitter. A
 * range whose end lies before its start plays backwards, and a speed of 100 moves one frame per
 * call.
 */
#include "core/animation.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

void AdvanceObject(Object& object) {
    if (object.play == PlayMode::kStopped) return;
    const float step = object.speed / 100.0f;
    const float low = std::min(object.playStart, object.playEnd);
    const float high = std::max(object.playStart, object.playEnd);
    const bool forward = object.playEnd >= object.playStart;
    object.frame += forward ? step : -step;
    const bool past = forward ? object.frame > high : object.frame < low;
    if (!past) return;
    if (object.play == PlayMode::kOnce) {
        object.frame = object.playEnd;
        object.play = PlayMode::kStopped;
        return;
    }
    // From 0 to 10, frame 12.5 wraps to 2.5; from 10 to 0, frame -2.5 wraps to 7.5. An empty range
    // has no span to divide by.
    const float span = high - low;
    if (span <= 0) {
        object.frame = object.playStart;
        return;
    }
    // Carry the overshoot into the next turn of the loop.
    object.frame = forward ? low + std::fmod(object.frame - high, span)
                           : high - std::fmod(low - object.frame, span);
}

}  // namespace

void AdvanceAnimations(State& state) {
    for (Object& object : state.objects.All())
        if (object.exists) AdvanceObject(object);
    for (Emitter& emitter : state.emitters.All())
        if (emitter.exists) StepEmitter(emitter);
}

}  // namespace engine
