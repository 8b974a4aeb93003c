// The "data.dat" reader on arbitrary bytes. It reads the file from the working folder, so the
// harness works in its private folder.
#include "fuzz_input.h"
#include "shell/save_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool inFolder = [] {
        std::filesystem::current_path(fuzzing::InputFolder());
        return true;
    }();
    (void)inFolder;
    fuzzing::WriteInput(data, size, "data.dat");
    LoadSaveData();
    return 0;
}
