// The "speed.txt" reader on arbitrary bytes.
#include "fuzz_input.h"
#include "stage/speed_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InitSpeedTableDefaults();
    LoadSpeedTableFromFile(fuzzing::WriteInput(data, size, "speed.txt").c_str());
    return 0;
}
