// The "particle.txt" reader on arbitrary bytes.
#include "fuzz_input.h"
#include "stage/transform_particles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The settings are global and outlive a call, so each input starts from the defaults, not its
    // predecessor's values.
    g_ParticleSettings = GetDefaultParticleSettings();
    LoadParticleSettingsFromFile(fuzzing::WriteInput(data, size, "particle.txt").c_str());
    return 0;
}
