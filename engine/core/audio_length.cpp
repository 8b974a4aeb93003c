// Lengths of WAV and MP3 files, decoded far enough to know how long they play.
#include <cstring>
#include <vector>

#include "core/loaders.h"
#include "core/media.h"

namespace engine {
namespace {

// The top byte is widened to unsigned first, because a byte of 128 or more shifted by 24 does not
// fit a signed int.
uint32_t Le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Walks the RIFF chunks until it meets the data chunk. The format chunk has to come earlier, as it
// supplies the byte rate; 0 means no usable length, and AudioFileLengthMs then tries the file as
// MP3.
uint32_t WavLengthMs(const std::vector<uint8_t>& file) {
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return 0;
    uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= file.size()) {
        const uint32_t size = Le32(&file[at + 4]);
        const size_t body = at + 8;
        const size_t available = file.size() - body;
        if (std::memcmp(&file[at], "fmt ", 4) == 0 && size >= 16 && available >= 16) {
            byteRate = Le32(&file[body + 8]);
            if (Le16(&file[body + 12]) == 0) return 0;  // block align
        } else if (std::memcmp(&file[at], "data", 4) == 0) {
            // A file cut short of its data is damaged: it does not load.
            if (byteRate == 0 || size > available) return 0;
            // For example, 352800 data bytes at 176400 bytes per second give 2000 ms. The product
            // is taken in 64 bits because size * 1000 can exceed 32.
            return static_cast<uint32_t>(static_cast<uint64_t>(size) * 1000 / byteRate);
        }
        // Chunks start on even offsets, so one of odd size is followed by a padding byte that its
        // size leaves out.
        at = body + size + (size & 1);
    }
    return 0;
}

struct Mp3Frame {
    uint32_t length = 0;   // bytes
    uint32_t samples = 0;  // per channel
    uint32_t sampleRate = 0;
    bool mono = false;
    bool mpeg1 = false;
};

// Reads four bytes at `p`, which the caller must have checked are there. Bitrate index 0 (free
// format) is refused, as it gives no frame length.
bool ParseMp3Header(const uint8_t* p, Mp3Frame& frame) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int version = (p[1] >> 3) & 3;  // 0 MPEG 2.5, 2 MPEG 2, 3 MPEG 1
    const int layer = (p[1] >> 1) & 3;    // 1 layer III
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    static const int kBitrates[2][15] = {
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
    static const int kRates[3] = {44100, 48000, 32000};
    frame.mpeg1 = version == 3;
    const int bitrate = kBitrates[frame.mpeg1 ? 0 : 1][bitrateIndex] * 1000;
    // The table holds the MPEG 1 rates; MPEG 2 halves them and MPEG 2.5 quarters them, so 44100
    // becomes 22050 or 11025.
    frame.sampleRate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    frame.samples = frame.mpeg1 ? 1152 : 576;
    const int padding = (p[2] >> 1) & 1;
    // At 128 kbit/s and 44100 Hz an MPEG 1 frame has 1152 / 8 * 128000 / 44100 = 417 bytes, or 418
    // with padding.
    frame.length = frame.samples / 8 * bitrate / frame.sampleRate + padding;
    frame.mono = (p[3] >> 6) == 3;
    return frame.length >= 4;
}

// The Xing or Info frame that encoders put first: its frame count and the LAME tag's delay and
// padding make the length exact. Returns false when the frame is an ordinary audio frame.
bool ReadInfoFrame(const std::vector<uint8_t>& file, size_t at, const Mp3Frame& frame,
                   uint64_t& samples) {
    // The tag sits behind the 4-byte header and the side information, whose size depends on
    // version and channels: 36 bytes into an MPEG 1 stereo frame.
    const size_t sideInfo = frame.mpeg1 ? (frame.mono ? 17 : 32) : (frame.mono ? 9 : 17);
    const size_t tag = at + 4 + sideInfo;
    if (tag + 16 > file.size() || tag + 8 > at + frame.length) return false;
    if (std::memcmp(&file[tag], "Xing", 4) != 0 && std::memcmp(&file[tag], "Info", 4) != 0)
        return false;
    const uint32_t flags =
        (file[tag + 4] << 24) | (file[tag + 5] << 16) | (file[tag + 6] << 8) | file[tag + 7];
    // Without a frame count the tag cannot give a length, so the caller counts frames instead.
    if ((flags & 1) == 0) return false;
    const uint32_t frames =
        (file[tag + 8] << 24) | (file[tag + 9] << 16) | (file[tag + 10] << 8) | file[tag + 11];
    samples = static_cast<uint64_t>(frames) * frame.samples;
    size_t lame = tag + 8 + 4;
    if (flags & 2) {
        // The stream's byte count: a file cut short of it is damaged.
        const uint32_t bytes =
            (file[lame] << 24) | (file[lame + 1] << 16) | (file[lame + 2] << 8) | file[lame + 3];
        // Zero samples with a true result make the length 0, so the load fails instead of falling
        // back to counting frames.
        if (at + bytes > file.size()) {
            samples = 0;
            return true;
        }
        lame += 4;
    }
    if (flags & 4) lame += 100;
    if (flags & 8) lame += 4;
    if (lame + 24 <= file.size() && std::memcmp(&file[lame], "LAME", 4) == 0) {
        // Two 12-bit numbers share three bytes: 24 04 50 (hex) gives a delay of 576 and a padding
        // of 1104 samples.
        const uint32_t delay = (file[lame + 21] << 4) | (file[lame + 22] >> 4);
        const uint32_t pad = ((file[lame + 22] & 0x0F) << 8) | file[lame + 23];
        samples = samples > delay + pad ? samples - delay - pad : 0;
    }
    return true;
}

uint32_t Mp3LengthMs(const std::vector<uint8_t>& file) {
    size_t at = 0;
    // The tag size has 7 bits in each byte: 00 00 02 01 means 2 * 128 + 1 = 257, so the search
    // starts at 267 with the 10-byte tag header.
    if (file.size() >= 10 && std::memcmp(file.data(), "ID3", 3) == 0)
        at = 10 + ((file[6] & 0x7F) << 21 | (file[7] & 0x7F) << 14 | (file[8] & 0x7F) << 7 |
                   (file[9] & 0x7F));
    // Find the first of three frames in a row within a little junk after the tag.
    const size_t searchEnd = std::min(file.size(), at + 4096);
    Mp3Frame first;
    for (; at + 4 <= searchEnd; ++at) {
        if (!ParseMp3Header(&file[at], first)) continue;
        size_t next = at;
        Mp3Frame probe;
        int found = 0;
        // Stray bytes can look like one header, but hardly like three spaced by their own frame
        // lengths at one sample rate. A file with fewer than three frames therefore gets length 0.
        while (found < 3 && next + 4 <= file.size() && ParseMp3Header(&file[next], probe) &&
               probe.sampleRate == first.sampleRate) {
            next += probe.length;
            ++found;
        }
        if (found == 3) break;
    }
    if (at + 4 > searchEnd) return 0;
    uint64_t samples = 0;
    if (ReadInfoFrame(file, at, first, samples))
        return static_cast<uint32_t>(samples * 1000 / first.sampleRate);
    Mp3Frame frame;
    // Stops at the first bytes that are no matching header, such as a tag at the end. At 44100 Hz,
    // 100 frames of 1152 samples make 2612 ms.
    while (at + 4 <= file.size() && ParseMp3Header(&file[at], frame) &&
           frame.sampleRate == first.sampleRate) {
        samples += frame.samples;
        at += frame.length;
    }
    return static_cast<uint32_t>(samples * 1000 / first.sampleRate);
}

}  // namespace

uint32_t AudioFileLengthMs(const std::string& path, uint64_t maxBytes) {
    const auto file = ReadFileBytes(path, maxBytes);
    if (!file) return 0;
    const uint32_t wav = WavLengthMs(*file);
    return wav != 0 ? wav : Mp3LengthMs(*file);
}

}  // namespace engine
