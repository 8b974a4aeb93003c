// The movie slot: the core keeps its playback clock; the backend decodes frames into the image.
#include "engine/movie.h"

#include "core/errors.h"
#include "core/state.h"
#include "engine/files.h"

namespace engine {

// Steps the playing movies once, measuring all of them against a single clock reading.
void UpdateMovies(State& state) {
    const uint32_t now = state.backend->NowMs();
    auto& all = state.movies.All();
    for (size_t id = 0; id < all.size(); ++id) {
        Movie& movie = all[id];
        if (!movie.exists || !movie.playing) continue;
        state.backend->UpdateMovie(static_cast<int>(id), state);
        // The backend is updated before this test, so the pass that ends a movie still updates it.
        // One started at 1000 with a length of 500 stops on the first pass at 1500 or later.
        if (now - movie.startedAt >= movie.lengthMs) movie.playing = false;
    }
}

}  // namespace engine

using engine::GetState;

void LoadAnimation(const char* path, int id) {
    engine::State& state = GetState();
    engine::Movie* movie = state.movies.Make(id);
    // Id 0 is refused even if the slot table gives a slot for it.
    if (movie == nullptr || id == 0) return engine::SetError(engine::kErrorBadId);
    if (movie->exists) state.backend->CloseMovie(id);
    *movie = engine::Movie{};
    // The old movie is already closed and its slot reset by now, so a failed open leaves the slot
    // empty instead of keeping the old movie.
    const std::string file = engine::HostPath(path);
    uint32_t length = 0;
    if (!state.backend->OpenMovie(id, file.c_str(), length))
        return engine::SetError(engine::kErrorLoadFailed);
    movie->exists = true;
    movie->path = file;
    movie->lengthMs = length;
}

void PlayAnimationToImage(int id, int image, int x1, int y1, int x2, int y2) {
    engine::State& state = GetState();
    engine::Movie* movie = state.movies.Find(id);
    if (movie == nullptr) return engine::SetError(engine::kErrorBadId);
    movie->playing = true;
    movie->targetImage = image;
    movie->x1 = x1;
    movie->y1 = y1;
    movie->x2 = x2;
    movie->y2 = y2;
    // Playing again restarts the clock. The slot is filled before the backend call, which receives
    // the whole state, so the first update need not wait for UpdateMovies.
    movie->startedAt = state.backend->NowMs();
    state.backend->UpdateMovie(id, state);
}

int IsAnimationLoaded(int id) {
    return GetState().movies.Find(id) != nullptr ? 1 : 0;
}

int IsAnimationPlaying(int id) {
    const engine::Movie* movie = GetState().movies.Find(id);
    return movie != nullptr && movie->playing ? 1 : 0;
}

void DeleteAnimation(int id) {
    engine::State& state = GetState();
    engine::Movie* movie = state.movies.Find(id);
    if (movie == nullptr) return engine::SetError(engine::kErrorBadId);
    state.backend->CloseMovie(id);
    *movie = engine::Movie{};
}
