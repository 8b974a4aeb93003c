// The length reader of WAV and MP3 files on arbitrary bytes.
#include "core/media.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::AudioFileLengthMs(fuzzing::WriteInput(data, size, "sound"));
    return 0;
}
