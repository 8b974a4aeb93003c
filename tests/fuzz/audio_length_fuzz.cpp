// The length reader of WAV and MP3 files on arbitrary bytes.
#include "core/media.h"
#include "engine/files.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::AudioFileLengthMs(fuzzing::WriteInput(data, size, "sound"), engine::kMaxMusicFileBytes);
    return 0;
}
