// The picture loader on arbitrary bytes.
#include "core/loaders.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Pixels pixels;
    // Only a picture that loads goes on to the magenta colour key; a refused input ends here.
    if (engine::LoadPictureFile(fuzzing::WriteInput(data, size, "picture.png"), pixels))
        engine::ApplyColorKey(pixels, {255, 0, 255});
    return 0;
}
