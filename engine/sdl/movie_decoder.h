// Movie decoding with libavformat, libavcodec and libswscale: the video stream's frames are
// scaled into the target image's rectangle at the file's own frame rate, on the engine's clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/state.h"

namespace engine {

class MovieDecoder {
  public:
    ~MovieDecoder();
    // Opens the file's first video stream; false when it can't be decoded or is not a regular
    // file within the movie cap.
    bool Open(const std::string& path);
    uint32_t LengthMs() const { return lengthMs_; }
    // Shows the frame due `elapsedMs` after the start in movie `movie`'s target rectangle;
    // a new `startedAt` means the movie was started again and decoding restarts at its beginning.
    void Update(const Movie& movie, uint32_t elapsedMs, State& state);

  private:
    // Opens the file for libavformat: a regular file of at most kMaxMovieFileBytes, read
    // through its descriptor.
    bool OpenInput(const std::string& path);
    bool DecodeNext();
    void Rewind();
    void ShowFrame(const Movie& movie, State& state);

    struct Ffmpeg;
    Ffmpeg* ff_ = nullptr;
    uint32_t lengthMs_ = 0;
    uint32_t startedAt_ = 0;
    bool started_ = false;
    bool pending_ = false;  // a decoded frame waits for its time
    double pendingMs_ = 0;
    bool ended_ = false;
};

}  // namespace engine
