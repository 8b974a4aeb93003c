// Media updates: sound flags, music looping and end, movie frames. Run by Sync and Wait.
#pragma once

#include "core/state.h"

namespace engine {
void RunMediaUpdates(State& state);
// The length in milliseconds of a WAV or MP3 file's audio; 0 when it can't be decoded or is not
// a regular file of at most `maxBytes`.
uint32_t AudioFileLengthMs(const std::string& path, uint64_t maxBytes);
}  // namespace engine
