// Particle emitters, stepped once per rendered frame with their own fixed random sequence so that
// a run repeats exactly.
#include "engine/particles.h"

#include <algorithm>

#include "core/animation.h"
#include "core/errors.h"
#include "core/matrix.h"
#include "core/state.h"

namespace engine {
namespace {

// Steps the emitter's seed, with unsigned arithmetic wrapping at 32 bits, and scales its upper 24
// bits, which a float holds exactly, to a number from 0 up to but not including 1. Seed 1 becomes
// 1015568748 and gives about 0.236.
float NextUnit(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

void Spawn(Emitter& emitter, Emitter::Particle& particle) {
    const float angle = NextUnit(emitter.seed) * 360.0f;
    const float distance = NextUnit(emitter.seed) * emitter.radius;
    // The emitter's axis: -z turned by its rotation.
    const Mat4 turn = RotationXYZ(emitter.rotation);
    const Vec3 axis = TransformPoint(Vec3{0, 0, -1}, turn);
    particle.position =
        Vec3{emitter.position.x + std::cos(angle * kDegToRad) * distance,
             emitter.position.y + std::sin(angle * kDegToRad) * distance, emitter.position.z};
    const float spread = emitter.speed * 60.0f;
    // Braces evaluate their parts left to right, so x draws its random number before y; another
    // order would change the sequence. With speed 2 the spread is 120, which adds between -60 and
    // 60 to x and to y.
    particle.velocity =
        Vec3{axis.x * emitter.velocity * 60.0f + (NextUnit(emitter.seed) - 0.5f) * spread,
             axis.y * emitter.velocity * 60.0f + (NextUnit(emitter.seed) - 0.5f) * spread,
             axis.z * emitter.velocity * 60.0f};
    particle.age = 0;
    particle.lifeSpan = static_cast<float>(emitter.life);
    // With a life of 0 or less the particle stays dead and its slot free, though it has used up
    // four random numbers.
    particle.alive = emitter.life > 0;
}

}  // namespace

// Moves the living first and emits afterwards, so a new particle stays at its spawn point until
// the next step, and a slot freed in this step can be filled again at once.
void StepEmitter(Emitter& emitter) {
    for (Emitter::Particle& particle : emitter.particles) {
        if (!particle.alive) continue;
        particle.velocity.z += emitter.gravity * 0.001f;
        particle.position.x += particle.velocity.x;
        particle.position.y += particle.velocity.y;
        particle.position.z += particle.velocity.z;
        particle.age += 1;
        if (particle.age >= particle.lifeSpan) particle.alive = false;
    }
    // The limit for one step; what finds no dead slot is dropped, not carried over.
    int toEmit = emitter.emissions;
    for (Emitter::Particle& particle : emitter.particles) {
        if (toEmit <= 0) break;
        if (particle.alive) continue;
        Spawn(emitter, particle);
        --toEmit;
    }
}

}  // namespace engine

namespace {
engine::Emitter* FindEmitter(int id) {
    engine::Emitter* emitter = engine::GetState().emitters.Find(id);
    if (emitter == nullptr) engine::SetError(engine::kErrorBadId);
    return emitter;
}
}  // namespace

void CreateParticles(int id, int image, int frequency, float radius) {
    engine::Emitter* emitter = engine::GetState().emitters.Make(id);
    // Make accepts id 0, so it is refused here.
    if (emitter == nullptr || id == 0) return engine::SetError(engine::kErrorBadId);
    *emitter = engine::Emitter{};
    emitter->exists = true;
    emitter->image = image;
    emitter->frequency = frequency;
    emitter->radius = radius;
    // Multiplying by an odd number modulo 2^32 gives different ids different starting seeds.
    emitter->seed = static_cast<uint32_t>(id) * 2654435761u;
    // A negative frequency gives an empty pool; cast without the clamp, it would become a huge
    // size.
    emitter->particles.resize(static_cast<size_t>(std::clamp(frequency, 0, 10000)));
}

void DeleteParticles(int id) {
    if (engine::Emitter* emitter = FindEmitter(id)) *emitter = engine::Emitter{};
}

int CheckParticlesExist(int id) {
    return engine::GetState().emitters.Find(id) != nullptr ? 1 : 0;
}

void SetParticleEmissions(int id, int count) {
    if (engine::Emitter* emitter = FindEmitter(id)) emitter->emissions = count;
}

// Spawn copies the life, so particles already alive keep their old one. Gravity, read at each
// step, affects those too.
void SetParticleLife(int id, int life) {
    if (engine::Emitter* emitter = FindEmitter(id)) emitter->life = life;
}

void SetParticleVelocity(int id, float velocity) {
    if (engine::Emitter* emitter = FindEmitter(id)) emitter->velocity = velocity;
}

void SetParticleSpeed(int id, float speed) {
    if (engine::Emitter* emitter = FindEmitter(id)) emitter->speed = speed;
}

void SetParticleGravity(int id, float gravity) {
    if (engine::Emitter* emitter = FindEmitter(id)) emitter->gravity = gravity;
}

void SetParticlePosition(int id, float x, float y, float z) {
    if (engine::Emitter* emitter = FindEmitter(id)) emitter->position = engine::Vec3{x, y, z};
}

void SetParticleRotation(int id, float x, float y, float z) {
    if (engine::Emitter* emitter = FindEmitter(id)) emitter->rotation = engine::Vec3{x, y, z};
}
