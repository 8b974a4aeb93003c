/*
 * Plays a movie file into an image of the engine's state, with FFmpeg reading, decoding and
 * scaling it. Open builds the chain from file descriptor to container reader to decoder and works
 * out the length. Update then pulls frames through DecodeNext until one lies in the future, and
 * ShowFrame scales the newest due frame into the target rectangle. A frame decoded too early waits
 * in ff_->frame, described by pending_ and pendingMs_, and the next Update goes on from there.
 * Update does nothing until Open has created the decoder.
 */
#include "movie_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/loaders.h"
#include "engine/files.h"

namespace engine {
namespace {

constexpr int kReadBufferBytes = 32 << 10;

// libavformat reads the file through these from the descriptor the engine opened and checked,
// never by its path (which it would open as it likes, and read from a pipe or a URL).
int ReadFile(void* file, uint8_t* buffer, int size) {
    // A read interrupted by a signal is tried again instead of being reported as an error.
    while (true) {
        const ssize_t got = read(*static_cast<int*>(file), buffer, static_cast<size_t>(size));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return AVERROR(errno);
        // libavformat wants the end of the file reported as AVERROR_EOF, so read's 0 is
        // translated.
        return got == 0 ? AVERROR_EOF : static_cast<int>(got);
    }
}

int64_t SeekFile(void* file, int64_t offset, int whence) {
    const int fd = *static_cast<int*>(file);
    // AVSEEK_SIZE asks for the file's size and must leave the read position alone.
    if (whence == AVSEEK_SIZE) {
        struct stat info {};
        return fstat(fd, &info) == 0 ? static_cast<int64_t>(info.st_size) : AVERROR(errno);
    }
    // AVSEEK_FORCE is a flag bit that may be added to whence; lseek does not know it, so it is
    // masked off.
    const off_t at = lseek(fd, offset, whence & ~AVSEEK_FORCE);
    return at >= 0 ? static_cast<int64_t>(at) : AVERROR(errno);
}

// A movie is the one file: a playlist or a list of segments that names other files or URLs does
// not reach them.
int RefuseOtherFiles(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

}  // namespace

// Owns the descriptor and every FFmpeg object of one movie. The I/O context keeps the address of
// `file`, so this struct must stay where it was allocated while the movie is open.
struct MovieDecoder::Ffmpeg {
    int file = -1;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;  // the frame being decoded
    AVFrame* shown = nullptr;  // the newest frame that is due
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    double timeBase = 0;  // seconds per timestamp unit
    int64_t startPts = 0;
};

// Also clears up after an Open that stopped halfway: members not yet made are still null, which
// the FFmpeg free functions accept.
MovieDecoder::~MovieDecoder() {
    if (ff_ == nullptr) return;
    sws_freeContext(ff_->scaler);
    av_packet_free(&ff_->packet);
    av_frame_free(&ff_->frame);
    av_frame_free(&ff_->shown);
    avcodec_free_context(&ff_->codec);
    avformat_close_input(&ff_->format);
    // Closing the format leaves a caller's own I/O context alone, so it is freed here. Its buffer
    // is taken from the context, since libavformat may have replaced the one allocated in
    // OpenInput.
    if (ff_->io != nullptr) av_freep(&ff_->io->buffer);
    avio_context_free(&ff_->io);
    if (ff_->file >= 0) close(ff_->file);
    delete ff_;
}

bool MovieDecoder::OpenInput(const std::string& path) {
    uint64_t size = 0;
    FileHandle file = OpenRegularFile(path, kMaxMovieFileBytes, size);
    if (!file) return false;
    // From here on the destructor closes the descriptor, whether or not the rest succeeds.
    ff_->file = file.Release();
    auto* buffer = static_cast<unsigned char*>(av_malloc(kReadBufferBytes));
    if (buffer == nullptr) return false;
    ff_->io =
        avio_alloc_context(buffer, kReadBufferBytes, 0, &ff_->file, ReadFile, nullptr, SeekFile);
    // Until a context holds the buffer, nothing else would free it.
    if (ff_->io == nullptr) {
        av_free(buffer);
        return false;
    }
    // The format context is made by hand because pb and io_open must be in place before
    // avformat_open_input starts reading.
    ff_->format = avformat_alloc_context();
    if (ff_->format == nullptr) return false;
    ff_->format->pb = ff_->io;
    ff_->format->io_open = RefuseOtherFiles;
    // The path names the file only to guess its format; on failure the context is freed.
    return avformat_open_input(&ff_->format, path.c_str(), nullptr, nullptr) == 0;
}

// On failure whatever was made so far stays in ff_ for the destructor to free.
bool MovieDecoder::Open(const std::string& path) {
    ff_ = new Ffmpeg;
    if (!OpenInput(path)) return false;
    if (avformat_find_stream_info(ff_->format, nullptr) < 0) return false;
    const AVCodec* codec = nullptr;
    ff_->stream = av_find_best_stream(ff_->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (ff_->stream < 0 || codec == nullptr) return false;
    const AVStream* stream = ff_->format->streams[ff_->stream];
    ff_->codec = avcodec_alloc_context3(codec);
    if (ff_->codec == nullptr || avcodec_parameters_to_context(ff_->codec, stream->codecpar) < 0 ||
        avcodec_open2(ff_->codec, codec, nullptr) < 0)
        return false;
    ff_->frame = av_frame_alloc();
    ff_->shown = av_frame_alloc();
    ff_->packet = av_packet_alloc();
    if (ff_->frame == nullptr || ff_->shown == nullptr || ff_->packet == nullptr) return false;
    ff_->timeBase = av_q2d(stream->time_base);
    // Frame times are counted from the stream's first timestamp, which need not be 0.
    ff_->startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    // The length comes from the first source that has one. For a movie of 2.5 seconds: a container
    // duration of 2500000 microseconds / 1000 = 2500 ms; a stream duration of 75000 units of
    // 1/30000 s = 2500 ms; or 75 frames * 1000 / 30 per second = 2500 ms.
    if (ff_->format->duration > 0) {
        lengthMs_ = static_cast<uint32_t>(ff_->format->duration / (AV_TIME_BASE / 1000));
    } else if (stream->duration > 0) {
        lengthMs_ = static_cast<uint32_t>(stream->duration * ff_->timeBase * 1000);
    } else if (stream->nb_frames > 0 && av_q2d(stream->avg_frame_rate) > 0) {
        lengthMs_ =
            static_cast<uint32_t>(stream->nb_frames * 1000 / av_q2d(stream->avg_frame_rate));
    }
    // A movie whose length can't be told counts as one that can't be opened.
    return lengthMs_ > 0;
}

// Leaves the next frame in ff_->frame and its time in pendingMs_, or returns false once the
// drained decoder is empty. It overwrites ff_->frame, so Update calls it only when no frame is
// pending.
bool MovieDecoder::DecodeNext() {
    while (true) {
        const int received = avcodec_receive_frame(ff_->codec, ff_->frame);
        if (received == 0) {
            // A frame without a timestamp gets the start time, so it is due at once.
            const int64_t pts = ff_->frame->best_effort_timestamp != AV_NOPTS_VALUE
                                    ? ff_->frame->best_effort_timestamp
                                    : ff_->startPts;
            // With a time base of 1/30000, a start of 1000 and a timestamp of 4000, this gives
            // 3000 / 30000 * 1000 = 100 ms.
            pendingMs_ = static_cast<double>(pts - ff_->startPts) * ff_->timeBase * 1000.0;
            return true;
        }
        if (received == AVERROR_EOF) return false;
        // The decoder wants input: feed it the next packet of the video stream, or drain it.
        while (true) {
            const int read = av_read_frame(ff_->format, ff_->packet);
            if (read < 0) {
                // A null packet makes the decoder hand out the frames it still holds and then
                // report AVERROR_EOF. A read error ends the movie in the same way.
                avcodec_send_packet(ff_->codec, nullptr);
                break;
            }
            const bool ours = ff_->packet->stream_index == ff_->stream;
            if (ours) avcodec_send_packet(ff_->codec, ff_->packet);
            av_packet_unref(ff_->packet);
            if (ours) break;
        }
    }
}

void MovieDecoder::Rewind() {
    av_seek_frame(ff_->format, ff_->stream, ff_->startPts, AVSEEK_FLAG_BACKWARD);
    // Frames from before the seek must not come out after it, and a drained decoder accepts
    // packets again only after a flush.
    avcodec_flush_buffers(ff_->codec);
    pending_ = false;
    ended_ = false;
}

void MovieDecoder::Update(const Movie& movie, uint32_t elapsedMs, State& state) {
    if (ff_ == nullptr || ff_->codec == nullptr) return;
    if (!started_ || movie.startedAt != startedAt_) {
        // A newly opened file already stands at its beginning, so the first start needs no seek.
        if (started_) Rewind();
        started_ = true;
        startedAt_ = movie.startedAt;
    }
    bool fresh = false;
    // Decodes every frame that is due but shows just the newest. With frames at 0, 40, 80 and 120
    // ms and 90 ms elapsed, the first three pass through `shown`, the one at 80 is drawn and the
    // one at 120 stays pending.
    while (!ended_) {
        if (!pending_) {
            if (!DecodeNext()) {
                ended_ = true;  // the last frame stays in the image
                break;
            }
            pending_ = true;
        }
        if (pendingMs_ > elapsedMs) break;
        // av_frame_move_ref needs an empty destination, or the old frame's buffers would leak. It
        // hands over the reference without copying pixels.
        av_frame_unref(ff_->shown);
        av_frame_move_ref(ff_->shown, ff_->frame);
        pending_ = false;
        fresh = true;
    }
    if (fresh) ShowFrame(movie, state);
}

void MovieDecoder::ShowFrame(const Movie& movie, State& state) {
    const AVFrame* frame = ff_->shown;
    if (frame->width <= 0 || frame->height <= 0) return;
    Image* image = state.images.Find(movie.targetImage);
    if (image == nullptr) {
        // A target that does not exist yet is made as large as the rectangle (or the movie).
        image = state.images.Make(movie.targetImage);
        if (image == nullptr || movie.targetImage == 0) return;
        image->exists = true;
        // The size is the far corner, not the rectangle's own width: a rectangle from 10 to 330
        // needs an image 330 wide to lie at its own coordinates.
        image->pixels.width = movie.x2 > movie.x1 ? movie.x2 : frame->width;
        image->pixels.height = movie.y2 > movie.y1 ? movie.y2 : frame->height;
        image->pixels.rgba.assign(
            static_cast<size_t>(image->pixels.width) * image->pixels.height * 4, 0);
    }
    Pixels& pixels = image->pixels;
    int x1 = movie.x1, y1 = movie.y1, x2 = movie.x2, y2 = movie.y2;
    // An empty or inverted rectangle stands for the whole image.
    if (x2 <= x1 || y2 <= y1) {
        x1 = y1 = 0;
        x2 = pixels.width;
        y2 = pixels.height;
    }
    // sws_scale writes without knowing the image's bounds, so the rectangle is cut to them first.
    // The movie is then squeezed into what is left, not cropped: 10 to 330 in an image 320 wide
    // becomes 310 columns.
    x1 = std::clamp(x1, 0, pixels.width);
    x2 = std::clamp(x2, 0, pixels.width);
    y1 = std::clamp(y1, 0, pixels.height);
    y2 = std::clamp(y2, 0, pixels.height);
    if (x2 <= x1 || y2 <= y1) return;
    // The scaler is reused while sizes and format stay the same; otherwise the old one is freed
    // and replaced, so the result must be stored back.
    ff_->scaler = sws_getCachedContext(ff_->scaler, frame->width, frame->height,
                                       static_cast<AVPixelFormat>(frame->format), x2 - x1, y2 - y1,
                                       AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (ff_->scaler == nullptr) return;
    // Byte address of the rectangle's top left pixel: at (10, 2) in an image 320 wide, (2 * 320 +
    // 10) * 4 = 2600. The stride is a whole image row, so pixels beside the rectangle keep their
    // values.
    uint8_t* target[4] = {&pixels.rgba[(static_cast<size_t>(y1) * pixels.width + x1) * 4], nullptr,
                          nullptr, nullptr};
    const int stride[4] = {pixels.width * 4, 0, 0, 0};
    sws_scale(ff_->scaler, frame->data, frame->linesize, 0, frame->height, target, stride);
    // The new version number marks the pixels as changed.
    ++image->version;
}

}  // namespace engine
