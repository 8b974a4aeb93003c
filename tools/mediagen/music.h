// The music tracks, composed from seeded motifs over chord progressions and encoded to MP3
// with libmp3lame.
#pragma once

#include <functional>
#include <vector>

namespace mediagen {

std::vector<std::function<void()>> MusicJobs();

}  // namespace mediagen
