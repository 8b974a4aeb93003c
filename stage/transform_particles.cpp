#include "stage/transform_particles.h"

#include <strings.h>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "shell/stopwatch.h"
#include "stage/actors.h"

namespace {

constexpr int kTransformEmitter = 1;
constexpr int kParticleImage = 15;
constexpr float kEmitterHeight = -7.0f;
constexpr int kLineBufferSize = 1024;
// The transformation waits, drawing frames, until the frame rate is at least this ...
constexpr int kSteadyFrameRate = 15;
// ... or this long has passed.
constexpr uint32_t kSteadyWaitMs = 1000;

// Whole-number keys take the number cut toward zero; a number outside the 32-bit range leaves
// the value alone rather than wrapping.
void StoreWhole(int32_t& field, float value) {
    const double whole = std::trunc(static_cast<double>(value));
    if (whole < -2147483648.0 || whole > 2147483647.0) return;
    field = static_cast<int32_t>(whole);
}

void StoreSetting(const char* key, float value) {
    ParticleSettings& s = g_ParticleSettings;
    if (strcasecmp(key, "frequency") == 0) {
        StoreWhole(s.frequency, value);
    } else if (strcasecmp(key, "radius") == 0) {
        s.radius = value;
    } else if (strcasecmp(key, "velocity") == 0) {
        s.velocity = value;
    } else if (strcasecmp(key, "speed") == 0) {
        s.speed = value;
    } else if (strcasecmp(key, "gravity") == 0) {
        s.gravity = value;
    } else if (strcasecmp(key, "life") == 0) {
        StoreWhole(s.life, value);
    } else if (strcasecmp(key, "emmissions") == 0) {  // the file's spelling
        StoreWhole(s.emissions, value);
    } else if (strcasecmp(key, "angle") == 0) {
        s.angle = value;
    }
}

// One line of the file: empty lines and lines starting with '/' are comments. A line with a key
// but no number, or with a number that is not finite, changes nothing.
void ReadSettingLine(const char* line) {
    if (line[0] == '\n' || line[0] == '\0' || line[0] == '/') return;
    char key[kLineBufferSize];
    float value = 0.0f;
    if (std::sscanf(line, "%1023s %f", key, &value) != 2) return;
    if (!std::isfinite(value)) return;
    StoreSetting(key, value);
}

}  // namespace

ParticleSettings g_ParticleSettings = GetDefaultParticleSettings();

ParticleSettings GetDefaultParticleSettings() {
    ParticleSettings s{};
    s.frequency = 1000;
    s.radius = 3.0f;
    s.velocity = 0.002f;
    s.speed = 0.015f;
    s.gravity = -5.0f;
    s.life = 50;
    s.emissions = 30;
    s.angle = 2.5f;
    return s;
}

void LoadParticleSettingsFromFile(const char* path) {
    std::FILE* file = engine::OpenFileStream(path, engine::kMaxTextTableFileBytes);
    if (file == nullptr) return;
    char line[kLineBufferSize];
    while (std::fgets(line, sizeof line, file) != nullptr)
        ReadSettingLine(line);
    std::fclose(file);
}

void LoadParticleSettings() {
    LoadParticleSettingsFromFile("particle.txt");
}

void StartTransformEffect() {
    if (CheckParticlesExist(kTransformEmitter) != 0) DeleteParticles(kTransformEmitter);
    LoadParticleSettings();
    const ParticleSettings& s = g_ParticleSettings;
    const ActorRecord& heroine = g_Actors[0];
    CreateParticles(kTransformEmitter, kParticleImage, s.frequency, s.radius);
    SetParticlePosition(kTransformEmitter, heroine.posX, heroine.posY, kEmitterHeight);
    SetParticleRotation(kTransformEmitter, -90.0f, 0.0f, 0.0f);
    SetParticleVelocity(kTransformEmitter, s.velocity);
    SetParticleSpeed(kTransformEmitter, s.speed);
    SetParticleGravity(kTransformEmitter, s.gravity);
    SetParticleLife(kTransformEmitter, s.life);
    SetParticleEmissions(kTransformEmitter, s.emissions);
    Stopwatch wait;
    wait.Reset();
    while (GetScreenFps() < kSteadyFrameRate && wait.GetElapsed() < kSteadyWaitMs)
        Sync();
}
