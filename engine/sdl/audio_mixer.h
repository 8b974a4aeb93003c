// The audio mirror: SDL2_mixer plays what the core's playback state says. Sounds and music
// tracks are both decoded into memory as chunks, so that music tracks 1 and 2 can sound at the
// same time (the mixer's music stream plays only one file); tracks 1 and 2 keep their own
// channels, the sounds share the rest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/state.h"

struct Mix_Chunk;

namespace engine {

class AudioMixer {
  public:
    // Opens the audio device, or SDL's dummy driver when no device opens, so that playback runs
    // the same on a machine without sound; then one line on stderr says that sound is off.
    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    void SoundChanged(int id, const State& state);
    void MusicChanged(int id, const State& state);
    bool IsSoundAudible(int id) const;
    bool IsMusicAudible(int id) const;
    // The driver in use, empty when audio could not be opened at all.
    const std::string& Driver() const { return driver_; }

  private:
    struct Voice {
        Mix_Chunk* chunk = nullptr;
        std::string path;
        int channel = -1;
    };
    void Mirror(std::vector<Voice>& voices, int id, const Playback* playback, int reservedChannel,
                uint64_t maxFileBytes);
    // The file's sound decoded, when it is a regular file of at most `maxBytes`; else nullptr.
    static Mix_Chunk* LoadChunk(const std::string& path, uint64_t maxBytes);
    static bool IsAudible(const std::vector<Voice>& voices, int id);
    static void Release(Voice& voice);

    bool open_ = false;
    std::string driver_;
    std::vector<Voice> sounds_;
    std::vector<Voice> music_;
};

}  // namespace engine
