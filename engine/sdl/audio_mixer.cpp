#include "audio_mixer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <cstdio>
#include <string>

#include "core/loaders.h"

namespace engine {
namespace {

constexpr int kChannels = 32;
// Music tracks 1 and 2 own channels 0 and 1; other tracks and all sounds share the rest.
constexpr int kReservedMusicChannels = 2;

void IgnoreAlsaReport(const char*, int, const char*, int, const char*, ...) {}

// ALSA's library reports every step of a failed search for a sound card on stderr, eight lines
// on a machine without one. While SDL looks for a device those reports are dropped (SDL's own
// error says why opening failed); afterwards ALSA reports as usual.
class QuietAlsa {
  public:
    QuietAlsa() { snd_lib_error_set_handler(IgnoreAlsaReport); }
    ~QuietAlsa() { snd_lib_error_set_handler(nullptr); }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;
};

// Opens the device of the driver that SDL_AUDIODRIVER names, or of the first driver that
// works; on failure `why` holds SDL's reason.
bool OpenDevice(std::string& why) {
    const QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0)
        return true;
    why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);  // does nothing when the subsystem did not start
    return false;
}

bool OpenDummyDevice() {
    // The dummy driver consumes audio at the real rate without a device, so channels play and
    // end as they would with sound.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    return OpenDevice(why);
}

// The one line a player starting the game from a terminal sees about sound, once a run.
void ReportSoundOff(const std::string& why) {
    static bool reported = false;
    if (reported) return;
    reported = true;
    std::fprintf(stderr, "vantorra: sound is off: no sound device opened (%s)\n",
                 why.empty() ? "no driver" : why.c_str());
}

}  // namespace

AudioMixer::AudioMixer() {
    std::string why;
    open_ = OpenDevice(why);
    if (!open_) {
        ReportSoundOff(why);
        open_ = OpenDummyDevice();
    }
    if (!open_) return;
    Mix_Init(MIX_INIT_MP3);
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kReservedMusicChannels);
    if (const char* name = SDL_GetCurrentAudioDriver()) driver_ = name;
}

AudioMixer::~AudioMixer() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Voice& voice : sounds_)
        Release(voice);
    for (Voice& voice : music_)
        Release(voice);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::Release(Voice& voice) {
    if (voice.chunk != nullptr) Mix_FreeChunk(voice.chunk);  // halts its channels first
    voice = Voice{};
}

void AudioMixer::SoundChanged(int id, const State& state) {
    Mirror(sounds_, id, state.sounds.Find(id), -1, kMaxSoundFileBytes);
}

void AudioMixer::MusicChanged(int id, const State& state) {
    Mirror(music_, id, state.music.Find(id), id == 1 || id == 2 ? id - 1 : -1, kMaxMusicFileBytes);
}

Mix_Chunk* AudioMixer::LoadChunk(const std::string& path, uint64_t maxBytes) {
    // The mixer is handed the bytes, never the path: the file may have been swapped for a pipe
    // or a device since the core read it. WAV and MP3 alike decode into a chunk (the mixer tells
    // them apart by their content, so a WAV named .mp3 plays too).
    const auto file = ReadFileBytes(path, maxBytes);
    if (!file || file->empty()) return nullptr;
    SDL_RWops* bytes = SDL_RWFromConstMem(file->data(), static_cast<int>(file->size()));
    return bytes != nullptr ? Mix_LoadWAV_RW(bytes, 1) : nullptr;
}

void AudioMixer::Mirror(std::vector<Voice>& voices, int id, const Playback* playback,
                        int reservedChannel, uint64_t maxFileBytes) {
    if (!open_ || id < 0) return;
    if (static_cast<size_t>(id) >= voices.size()) voices.resize(id + 1);
    Voice& voice = voices[id];
    if (playback == nullptr) return Release(voice);
    if (voice.chunk == nullptr || voice.path != playback->path) {
        Release(voice);
        voice.path = playback->path;
        voice.chunk = LoadChunk(voice.path, maxFileBytes);
    }
    const bool sounding = voice.channel >= 0 && Mix_Playing(voice.channel) != 0 &&
                          Mix_GetChunk(voice.channel) == voice.chunk;
    if (sounding) Mix_HaltChannel(voice.channel);
    voice.channel = -1;
    if (!playback->playing || voice.chunk == nullptr) return;
    // Every start the core reports plays from the beginning.
    voice.channel = Mix_PlayChannel(reservedChannel, voice.chunk, playback->looping ? -1 : 0);
}

bool AudioMixer::IsAudible(const std::vector<Voice>& voices, int id) {
    if (id < 0 || static_cast<size_t>(id) >= voices.size()) return false;
    const Voice& voice = voices[id];
    return voice.chunk != nullptr && voice.channel >= 0 && Mix_Playing(voice.channel) != 0 &&
           Mix_GetChunk(voice.channel) == voice.chunk;
}

bool AudioMixer::IsSoundAudible(int id) const {
    return IsAudible(sounds_, id);
}
bool AudioMixer::IsMusicAudible(int id) const {
    return IsAudible(music_, id);
}

}  // namespace engine
