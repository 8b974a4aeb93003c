// The sound effects of the sound table, synthesised as 16-bit PCM WAV.
#pragma once

#include <functional>
#include <vector>

namespace mediagen {

std::vector<std::function<void()>> SoundJobs();

}  // namespace mediagen
