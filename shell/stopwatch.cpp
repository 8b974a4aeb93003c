/*
 * Measures pausable time with one field, `base`, that is a start time while running and a frozen
 * running time while paused.
 */
#include "shell/stopwatch.h"

#include "engine/frame.h"

namespace {
uint32_t Now() {
    return static_cast<uint32_t>(GetTimer());
}
int32_t Wrap(uint32_t value) {
    return static_cast<int32_t>(value);
}
}  // namespace

Stopwatch::Stopwatch() {
    Clear();
}

void Stopwatch::Clear() {
    paused = 0;
    base = 0;
    mark = 0;
}

void Stopwatch::SetPaused(bool pause) {
    if ((paused != 0) == pause) return;
    // The same subtraction converts both ways: started at 100 and paused at 250, base is 150;
    // resumed at 400, it is 250.
    base = Wrap(Now() - static_cast<uint32_t>(base));
    paused = pause ? 1 : 0;
}

int32_t Stopwatch::GetRunningTime() const {
    return paused != 0 ? base : Wrap(Now() - static_cast<uint32_t>(base));
}

void Stopwatch::Reset() {
    paused = 0;
    mark = GetRunningTime();
}

uint32_t Stopwatch::GetElapsed() const {
    return static_cast<uint32_t>(GetRunningTime()) - static_cast<uint32_t>(mark);
}
