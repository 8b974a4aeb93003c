#include "audio_mixer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

namespace engine {
namespace {

constexpr int kChannels = 32;
// Music tracks 1 and 2 own channels 0 and 1; other tracks and all sounds share the rest.
constexpr int kReservedMusicChannels = 2;

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

bool OpenDummyDevice() {
    // The dummy driver consumes audio at the real rate without a device, so channels play and
    // end as they would with sound.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    return OpenDevice();
}

}  // namespace

AudioMixer::AudioMixer() {
    open_ = OpenDevice() || OpenDummyDevice();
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
    Mirror(sounds_, id, state.sounds.Find(id), -1);
}

void AudioMixer::MusicChanged(int id, const State& state) {
    Mirror(music_, id, state.music.Find(id), id == 1 || id == 2 ? id - 1 : -1);
}

void AudioMixer::Mirror(std::vector<Voice>& voices, int id, const Playback* playback,
                        int reservedChannel) {
    if (!open_ || id < 0) return;
    if (static_cast<size_t>(id) >= voices.size()) voices.resize(id + 1);
    Voice& voice = voices[id];
    if (playback == nullptr) return Release(voice);
    if (voice.chunk == nullptr || voice.path != playback->path) {
        Release(voice);
        voice.path = playback->path;
        // WAV and MP3 alike decode into a chunk (the mixer tells them apart by their content,
        // so a WAV named .mp3 plays too).
        voice.chunk = Mix_LoadWAV(voice.path.c_str());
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
