// The particle burst of the heroine's transformation, tuned by "particle.txt".
#pragma once

#include <cstdint>

struct ParticleSettings {
    int32_t frequency;  // emitter frequency
    float radius;       // emitter radius
    float velocity;
    float speed;
    float gravity;
    int32_t life;
    int32_t emissions;
    float angle;  // degrees the emitter spins per frame
};

// Keeps the values of the last reading; a key the file leaves out keeps its earlier value.
extern ParticleSettings g_ParticleSettings;

// The values at program start.
ParticleSettings GetDefaultParticleSettings();

// Reads "particle.txt" from the current directory into g_ParticleSettings; a missing file
// changes nothing.
void LoadParticleSettings();
// The same from another file name.
void LoadParticleSettingsFromFile(const char* path);

// Creates particle emitter 1 at the heroine as her transformation starts, with the settings read
// afresh, and waits up to a second for a frame rate of 15.
void StartTransformEffect();
