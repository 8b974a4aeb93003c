/*
 * Checks that sounds, music, pictures and models load from files, and that damaged files leave
 * their slots empty. The tests write their own small files into a work folder and load them by
 * relative name. Playback is measured on the engine's clock, which Sync and Wait move forward, so
 * no real time has to pass.
 */
#include "engine_fixture.h"
#include "support/files.h"

namespace {

using testing_support::ScopedWorkFolder;

// An MPEG-1 layer III stream of `frames` silent 128 kbit/s frames at 44.1 kHz.
std::vector<uint8_t> Mp3Frames(int frames) {
    std::vector<uint8_t> bytes;
    for (int f = 0; f < frames; ++f) {
        const uint8_t header[4] = {0xFF, 0xFB, 0x90, 0x64};
        bytes.insert(bytes.end(), header, header + 4);
        // A frame is 144 * 128000 / 44100 = 417.9, cut to 417 bytes; the four header bytes are
        // already in place, which leaves 413 zeros.
        bytes.resize(bytes.size() + 417 - 4, 0);
    }
    return bytes;
}

class MediaTest : public EngineTest {
  protected:
    ScopedWorkFolder folder_;
};

TEST_F(MediaTest, SoundLengthsComeFromTheFiles) {
    testing_support::WriteWav("a.wav", 500);
    testing_support::WriteBytes("b.mp3", Mp3Frames(100));
    LoadSound("a.wav", 1);
    LoadMusic("b.mp3", 1);
    EXPECT_EQ(GetSoundLengthMs(1), 500);
    // Each frame holds 1152 samples, so 100 frames last 2612 ms after integer division.
    EXPECT_EQ(GetMusicLengthMs(1), 100 * 1152 * 1000 / 44100);
}

TEST_F(MediaTest, PlaybackRunsOnTheEngineClock) {
    testing_support::WriteWav("a.wav", 100);
    LoadSound("a.wav", 3);
    LoadSound("a.wav", 4);
    PlaySound(3);
    LoopSound(4);
    // Six frames of 14 ms are 84 ms, still inside the 100 ms sound; the three below bring it to
    // 126 ms, past its end.
    for (int i = 0; i < 6; ++i)
        Sync();
    EXPECT_EQ(GetSoundPlaying(3), 1);
    for (int i = 0; i < 3; ++i)
        Sync();
    EXPECT_EQ(GetSoundPlaying(3), 0) << "played once: stopped after its length";
    EXPECT_EQ(GetSoundPlaying(4), 1) << "looped: plays on";
    StopSound(4);
    EXPECT_EQ(GetSoundPlaying(4), 0);
    PlaySound(3);
    Wait(200);
    EXPECT_EQ(GetSoundPlaying(3), 0) << "Wait runs the media updates too";
}

TEST_F(MediaTest, PicturesLoadWithTheColourKeyAsTransparency) {
    testing_support::WritePng("media/key.png", 4, 2, 255, 0, 255);
    SetImageColorKey(255, 0, 255);
    LoadImage("media\\key.png", 7, 1);
    ASSERT_EQ(GetImageWidth(7), 4);
    // Element 3 is the alpha of the first pixel. The whole picture has the key colour, so it must
    // be fully transparent.
    EXPECT_EQ(State().images.Find(7)->pixels.rgba[3], 0);
}

TEST_F(MediaTest, ModelsLoadThroughBackslashPaths) {
    testing_support::WriteTriangleModel("models/壁床/tri.x");
    LoadObject("models\\壁床\\tri.x", 30);
    ASSERT_EQ(IsObjectLoaded(30), 1);
    EXPECT_EQ(State().objects.Find(30)->model->meshes.size(), 1u);
    EXPECT_EQ(State().objects.Find(30)->model->meshes[0].indices.size(), 3u);
}

TEST_F(MediaTest, DamagedFilesLeaveTheirSlotsEmpty) {
    testing_support::WriteWav("good.wav", 300);
    testing_support::WritePng("good.png", 16, 16, 1, 2, 3);
    testing_support::WriteTriangleModel("good.x");
    testing_support::WriteBytes("good.mp3", Mp3Frames(50));
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        // Lengths run from 400 to 2500 bytes, and the seed makes each round repeatable.
        const auto noise = testing_support::RandomBytes(100 + seed * 300, seed);
        for (const char* good : {"good.wav", "good.png", "good.x", "good.mp3"}) {
            auto cut = testing_support::ReadBytes(good);
            // Keeps a tenth of the file for seed 1 and up to eight tenths for seed 8.
            cut.resize(cut.size() * seed / 10);
            testing_support::WriteBytes(std::string("cut_") + good, cut);
        }
        testing_support::WriteBytes("noise", noise);
        // Every file goes to all four loaders, so three of them also meet a wrong format. The cut
        // mp3 is left out because it may still load as music.
        for (const char* name : {"noise", "cut_good.wav", "cut_good.png", "cut_good.x"}) {
            LoadImage(name, 2, 0);
            LoadObject(name, 2);
            LoadSound(name, 2);
            LoadMusic(name, 2);
            EXPECT_EQ(IsImageLoaded(2), 0) << name << " seed " << seed;
            EXPECT_EQ(IsObjectLoaded(2), 0) << name << " seed " << seed;
            EXPECT_EQ(GetSoundExist(2), 0) << name << " seed " << seed;
            EXPECT_EQ(GetMusicExist(2), 0) << name << " seed " << seed;
        }
        LoadSound("cut_good.mp3", 3);  // a cut stream without a length tag plays what it holds
    }
    LoadSound("missing.wav", 2);
    EXPECT_EQ(GetSoundExist(2), 0);
}

}  // namespace
