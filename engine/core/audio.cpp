// Sounds and music tracks, with playback kept on the engine's clock; the backend mirrors it.
#include "engine/audio.h"

#include "core/errors.h"
#include "core/media.h"
#include "core/state.h"
#include "engine/files.h"

namespace engine {
namespace {

// Picks the table, the file size limit and the backend call, so that sounds and music share one
// set of functions.
enum class Track { kSound, kMusic };

Slots<Playback>& Table(State& state, Track track) {
    return track == Track::kSound ? state.sounds : state.music;
}

uint64_t MaxFileBytes(Track track) {
    return track == Track::kSound ? kMaxSoundFileBytes : kMaxMusicFileBytes;
}

void Notify(State& state, Track track, int id) {
    if (track == Track::kSound)
        state.backend->SoundChanged(id, state);
    else
        state.backend->MusicChanged(id, state);
}

// The file is measured before the slot is overwritten, so a failed load leaves what was already
// under that id as it was, still playing if it played.
void Load(Track track, const char* path, int id) {
    State& state = GetState();
    Playback* slot = Table(state, track).Make(id);
    if (slot == nullptr || id == 0) return SetError(kErrorBadId);
    const std::string file = HostPath(path);
    const uint32_t length = AudioFileLengthMs(file, MaxFileBytes(track));
    if (length == 0) return SetError(kErrorLoadFailed);
    // The backend hears of the stop while the slot still holds the old path and length; the notice
    // at the end then presents the new file.
    if (slot->exists && slot->playing) {
        slot->playing = false;
        Notify(state, track, id);
    }
    *slot = Playback{};
    slot->exists = true;
    slot->path = file;
    slot->lengthMs = length;
    Notify(state, track, id);
}

void Delete(Track track, int id) {
    State& state = GetState();
    Playback* slot = Table(state, track).Find(id);
    if (slot == nullptr) return SetError(kErrorBadId);
    *slot = Playback{};
    // Sent after the reset, so the backend finds the slot already emptied.
    Notify(state, track, id);
}

// Starting a track that already plays begins it again from now, since UpdateTracks measures the
// elapsed time from startedAt.
void Start(Track track, int id, bool loop) {
    State& state = GetState();
    Playback* slot = Table(state, track).Find(id);
    if (slot == nullptr) return SetError(kErrorBadId);
    slot->playing = true;
    slot->looping = loop;
    slot->startedAt = state.backend->NowMs();
    Notify(state, track, id);
}

void Stop(Track track, int id) {
    State& state = GetState();
    Playback* slot = Table(state, track).Find(id);
    if (slot == nullptr) return SetError(kErrorBadId);
    if (!slot->playing) return;
    slot->playing = false;
    Notify(state, track, id);
}

// The flag of a track played once drops when UpdateTracks runs, so between two updates this can
// still give 1 after the end has passed.
int Playing(Track track, int id) {
    const Playback* slot = Table(GetState(), track).Find(id);
    return slot != nullptr && slot->playing ? 1 : 0;
}

int Exists(Track track, int id) {
    return Table(GetState(), track).Find(id) != nullptr ? 1 : 0;
}

int LengthMs(Track track, int id) {
    const Playback* slot = Table(GetState(), track).Find(id);
    return slot != nullptr ? static_cast<int>(slot->lengthMs) : 0;
}

// A track played once stops when its length has passed; a looped one starts a new turn.
void UpdateTracks(State& state, Track track) {
    const uint32_t now = state.backend->NowMs();
    auto& all = Table(state, track).All();
    // The index doubles as the id for the notice, and the table also holds empty slots, hence the
    // test of `exists`.
    for (size_t id = 0; id < all.size(); ++id) {
        Playback& slot = all[id];
        if (!slot.exists || !slot.playing || slot.lengthMs == 0) continue;
        // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps past
        // 2^32.
        const uint32_t played = now - slot.startedAt;
        if (played < slot.lengthMs) continue;
        if (slot.looping) {
            // Adds whole turns only, which keeps the position within the loop: with a length of
            // 1000 and 2500 played, the start moves on by 2000 and 500 remain.
            slot.startedAt += played / slot.lengthMs * slot.lengthMs;
        } else {
            slot.playing = false;
            Notify(state, track, static_cast<int>(id));
        }
    }
}

}  // namespace

void UpdateMovies(State& state);

// Sync runs this once and Wait in every round of its loop; RenderFrame does not.
void RunMediaUpdates(State& state) {
    UpdateTracks(state, Track::kSound);
    UpdateTracks(state, Track::kMusic);
    UpdateMovies(state);
}

}  // namespace engine

using engine::Track;

void LoadSound(const char* path, int id) {
    engine::Load(Track::kSound, path, id);
}
void DeleteSound(int id) {
    engine::Delete(Track::kSound, id);
}
int GetSoundExist(int id) {
    return engine::Exists(Track::kSound, id);
}
void PlaySound(int id) {
    engine::Start(Track::kSound, id, false);
}
void LoopSound(int id) {
    engine::Start(Track::kSound, id, true);
}
void StopSound(int id) {
    engine::Stop(Track::kSound, id);
}
int GetSoundPlaying(int id) {
    return engine::Playing(Track::kSound, id);
}
int GetSoundLengthMs(int id) {
    return engine::LengthMs(Track::kSound, id);
}

// Music has a table of its own, so the same id can name a sound and a music track at once.
void LoadMusic(const char* path, int id) {
    engine::Load(Track::kMusic, path, id);
}
void DeleteMusic(int id) {
    engine::Delete(Track::kMusic, id);
}
int GetMusicExist(int id) {
    return engine::Exists(Track::kMusic, id);
}
void PlayMusic(int id) {
    engine::Start(Track::kMusic, id, false);
}
void LoopMusic(int id) {
    engine::Start(Track::kMusic, id, true);
}
void StopMusic(int id) {
    engine::Stop(Track::kMusic, id);
}
int GetMusicPlaying(int id) {
    return engine::Playing(Track::kMusic, id);
}
int GetMusicLengthMs(int id) {
    return engine::LengthMs(Track::kMusic, id);
}
