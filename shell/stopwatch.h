// A millisecond stopwatch on the engine's timer that can be paused and measures the time since
// its last reset. All arithmetic wraps modulo 2^32, so differences survive a wrap of the timer.
#pragma once

#include <cstdint>

class Stopwatch {
  public:
    Stopwatch();
    // Running from timer value 0, unpaused: running and elapsed time equal the timer until reset.
    void Clear();
    // Pausing freezes the running time in `base`; resuming turns it back into a start value.
    void SetPaused(bool paused);
    int32_t GetRunningTime() const;
    // Unpauses without converting `base`, then marks the running time.
    void Reset();
    // Milliseconds since the last reset, without the time spent paused.
    uint32_t GetElapsed() const;

    int32_t base;
    uint8_t paused;
    int32_t mark;
};
