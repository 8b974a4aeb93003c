/*
 * Checks how the transform effect reads its settings from particle.txt and hands them to emitter
 * 1. StartTransformEffect reads the file on each call, so a test writes the file first and then
 * looks at the emitter; LoadParticleSettings is called directly where only the parsing matters.
 * The settings live in a global that keeps its values from one load to the next, so each parsing
 * case first puts the defaults back.
 */
#include <fstream>
#include <string>

#include "stageflow_fixture.h"
#include "support/files.h"

namespace {

using testing_support::ScopedWorkFolder;

class ParticlesTest : public StageFlowTest {
  protected:
    static void WriteSettings(const std::string& text) {
        // Binary mode keeps line ends and odd bytes exactly as given. Each call replaces the whole
        // file, and the temporary stream closes it before the next statement can read it.
        std::ofstream("particle.txt", std::ios::binary) << text;
    }
    // Looked up afresh on each use, because a new burst may change the emitter; the result is null
    // when there is none.
    static const engine::Emitter* Emitter() { return State().emitters.Find(1); }

    ScopedWorkFolder folder_;
};

void ExpectDefaults(const ParticleSettings& s) {
    EXPECT_EQ(s.frequency, 1000);
    EXPECT_FLOAT_EQ(s.radius, 3.0f);
    EXPECT_FLOAT_EQ(s.velocity, 0.002f);
    EXPECT_FLOAT_EQ(s.speed, 0.015f);
    EXPECT_FLOAT_EQ(s.gravity, -5.0f);
    EXPECT_EQ(s.life, 50);
    EXPECT_EQ(s.emissions, 30);
    EXPECT_FLOAT_EQ(s.angle, 2.5f);
}

TEST_F(ParticlesTest, WithoutTheFileTheEmitterTakesTheDefaults) {
    PlaceActor(0, kActorSylvet, 140, 60);
    StartTransformEffect();
    ExpectDefaults(g_ParticleSettings);
    const engine::Emitter* emitter = Emitter();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->image, 15);
    EXPECT_EQ(emitter->frequency, 1000);
    EXPECT_FLOAT_EQ(emitter->radius, 3.0f);
    EXPECT_FLOAT_EQ(emitter->velocity, 0.002f);
    EXPECT_FLOAT_EQ(emitter->speed, 0.015f);
    EXPECT_FLOAT_EQ(emitter->gravity, -5.0f);
    EXPECT_EQ(emitter->life, 50);
    EXPECT_EQ(emitter->emissions, 30);
    EXPECT_FLOAT_EQ(emitter->position.x, 140);
    EXPECT_FLOAT_EQ(emitter->position.y, 60);
    // The actor supplies x and y, while the height is the effect's own.
    EXPECT_FLOAT_EQ(emitter->position.z, -7);
    EXPECT_FLOAT_EQ(emitter->rotation.x, -90);
    EXPECT_EQ(backend_.FramesPresented(), 0u) << "a steady frame rate draws nothing";
}

struct LineCase {
    const char* text;
    ParticleSettings expected;
};

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. Starting from
// the defaults, a case names only the keys it expects to change.
ParticleSettings With(void (*change)(ParticleSettings&)) {
    ParticleSettings s = GetDefaultParticleSettings();
    change(s);
    return s;
}

TEST_F(ParticlesTest, FileLinesSetTheirKeys) {
    // Longer than the 1023 characters taken in one read. The string must outlive the table, which
    // holds only a pointer to its text.
    const std::string longLine = std::string(1500, 'x') + "\n";
    // Keys match in any letter case, and the emission count is read under the spelling with a
    // double m. Whole-number settings drop the fraction toward zero: 40.9 gives 40 and -3.7 gives
    // -3. Leading blanks are skipped, a slash before the key disables the line, and the last of
    // repeated keys wins. A missing, non-numeric, infinite or too large value leaves the setting
    // as it was.
    const LineCase cases[] = {
        {"LIFE 40.9\n", With([](ParticleSettings& s) { s.life = 40; })},
        {"frequency -3.7\n", With([](ParticleSettings& s) { s.frequency = -3; })},
        {"emissions 5\n", GetDefaultParticleSettings()},
        {"emmissions 12.8\n", With([](ParticleSettings& s) { s.emissions = 12; })},
        {"/radius 9\n", GetDefaultParticleSettings()},
        {" radius 9\n", With([](ParticleSettings& s) { s.radius = 9; })},
        {" /radius 9\n", GetDefaultParticleSettings()},
        {"Gravity 1.25\r\nspeed 0.5\r\n", With([](ParticleSettings& s) {
             s.gravity = 1.25f;
             s.speed = 0.5f;
         })},
        {"angle 1\nangle 4.5\n", With([](ParticleSettings& s) { s.angle = 4.5f; })},
        {"velocity 0.25", With([](ParticleSettings& s) { s.velocity = 0.25f; })},
        {"\n\nlife\n", GetDefaultParticleSettings()},
        {"radius 7\nlife\n", With([](ParticleSettings& s) { s.radius = 7; })},
        {"life 1e20\nfrequency nan\nradius inf\n", GetDefaultParticleSettings()},
        {"life x12\n", GetDefaultParticleSettings()},
        {"\x01\xff\xfe garbage\n", GetDefaultParticleSettings()},
        // The rest of a long line is read as a further line.
        {longLine.c_str(), GetDefaultParticleSettings()},
    };
    for (const LineCase& c : cases) {
        // Without this, keys set by the previous case would carry over into this one.
        g_ParticleSettings = GetDefaultParticleSettings();
        WriteSettings(c.text);
        LoadParticleSettings();
        const ParticleSettings& s = g_ParticleSettings;
        const ParticleSettings& e = c.expected;
        SCOPED_TRACE(c.text);
        EXPECT_EQ(s.frequency, e.frequency);
        EXPECT_FLOAT_EQ(s.radius, e.radius);
        EXPECT_FLOAT_EQ(s.velocity, e.velocity);
        EXPECT_FLOAT_EQ(s.speed, e.speed);
        EXPECT_FLOAT_EQ(s.gravity, e.gravity);
        EXPECT_EQ(s.life, e.life);
        EXPECT_EQ(s.emissions, e.emissions);
        EXPECT_FLOAT_EQ(s.angle, e.angle);
    }
}

TEST_F(ParticlesTest, LongLineTailIsReadAsALineOfItsOwn) {
    // The 1023 slashes fill exactly one read and are skipped as a disabled line. The next read
    // starts at "life 7" and is taken as an ordinary line.
    WriteSettings(std::string(1023, '/') + "life 7\n");
    LoadParticleSettings();
    EXPECT_EQ(g_ParticleSettings.life, 7);
}

TEST_F(ParticlesTest, ValuesPersistAndAnEditedFileChangesTheNextBurst) {
    PlaceActor(0, kActorSylvet, 0, 0);
    WriteSettings("life 20\nfrequency 300\n");
    StartTransformEffect();
    EXPECT_EQ(Emitter()->life, 20);
    EXPECT_EQ(Emitter()->frequency, 300);

    WriteSettings("life 33\n");
    StartTransformEffect();
    EXPECT_EQ(Emitter()->life, 33);
    EXPECT_EQ(Emitter()->frequency, 300) << "a key left out keeps the earlier reading";

    std::remove("particle.txt");
    StartTransformEffect();
    // With the file gone the earlier reading stays; life does not fall back to its default of 50.
    EXPECT_EQ(Emitter()->life, 33);
}

TEST_F(ParticlesTest, SlowFrameRateDrawsFramesForUpToOneSecond) {
    engine::PinScreenFps(10);
    const uint32_t start = backend_.NowMs();
    StartTransformEffect();
    const uint32_t waited = backend_.NowMs() - start;
    EXPECT_GE(waited, 1000u);
    // The wait is checked between frames of 14 ms, so it can pass the second by at most one frame:
    // 72 frames make 1008 ms.
    EXPECT_LE(waited, 1000u + 14u);
    EXPECT_GT(backend_.FramesPresented(), 60u);
}

}  // namespace
