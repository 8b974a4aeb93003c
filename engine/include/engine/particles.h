// Particle emitters: a fountain of textured points, simulated once per Sync.
#pragma once

// Creates emitter `id` drawing image `image`; `frequency` particles at most alive, spread over a
// disc of `radius` around the emitter.
void CreateParticles(int id, int image, int frequency, float radius);
void DeleteParticles(int id);
int CheckParticlesExist(int id);
// New particles per Sync.
void SetParticleEmissions(int id, int count);
// Particle lifetime in Syncs; 0 lets no new particle live.
void SetParticleLife(int id, int life);
// Starting speed along the emitter's axis, spread (speed) and pull along -z (gravity).
void SetParticleVelocity(int id, float velocity);
void SetParticleSpeed(int id, float speed);
void SetParticleGravity(int id, float gravity);
void SetParticlePosition(int id, float x, float y, float z);
void SetParticleRotation(int id, float x, float y, float z);
