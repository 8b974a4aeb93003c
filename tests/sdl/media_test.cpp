// Sound, music and the movie through the real backend on SDL's dummy audio driver: the core's
// playback state and the mixer agree, and movie frames arrive in the target image. Also what a
// machine without a sound card prints when the audio starts.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/sdl/audio_mixer.h"
#include "sdl/sdl_fixture.h"

namespace vantorra_test {
namespace {

namespace fs = std::filesystem;

class MediaTest : public SdlTest {
  protected:
    static fs::path Folder() {
        const fs::path folder = fs::path(VANTORRA_BUILD_DIR) / "sdl_test_media";
        fs::create_directories(folder);
        return folder;
    }
    // A mono 16-bit 22050 Hz sine tone of `ms` milliseconds.
    static std::string WriteTone(const char* name, int ms) {
        const std::string path = (Folder() / name).string();
        const uint32_t rate = 22050, samples = rate * ms / 1000, bytes = samples * 2;
        std::ofstream out(path, std::ios::binary);
        const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        for (uint32_t i = 0; i < samples; ++i)
            u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
        return path;
    }
    // Runs an ffmpeg command line writing `name` into the test folder; empty when it fails.
    static std::string Ffmpeg(const std::string& arguments, const char* name) {
        const std::string path = (Folder() / name).string();
        const std::string command = "ffmpeg -v error -y " + arguments + " '" + path + "'";
        return std::system(command.c_str()) == 0 ? path : std::string();
    }
};

TEST_F(MediaTest, AudioRunsOnTheDummyDriverWhenNoDeviceOpens) {
    // The environment asks for the dummy driver already; a driver that does not exist must
    // fall back to it too.
    engine::ResetEngine(nullptr);
    backend_.reset();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    backend_ = std::make_unique<engine::SdlBackend>();
    engine::ResetEngine(backend_.get());
    EXPECT_STREQ(backend_->AudioDriver(), "dummy");
}

TEST_F(MediaTest, ASoundPlaysOnceOrLoopsAsTheCoreSays) {
    LoadSound(WriteTone("tone.wav", 300).c_str(), 3);
    ASSERT_EQ(GetSoundExist(3), 1);
    PlaySound(3);
    EXPECT_EQ(GetSoundPlaying(3), 1);
    EXPECT_TRUE(backend_->IsSoundAudible(3));
    Wait(500);
    EXPECT_EQ(GetSoundPlaying(3), 0);
    EXPECT_FALSE(backend_->IsSoundAudible(3));

    LoopSound(3);
    Wait(500);
    EXPECT_EQ(GetSoundPlaying(3), 1);
    EXPECT_TRUE(backend_->IsSoundAudible(3));
    StopSound(3);
    EXPECT_FALSE(backend_->IsSoundAudible(3));

    PlaySound(3);
    DeleteSound(3);
    EXPECT_FALSE(backend_->IsSoundAudible(3));
}

TEST_F(MediaTest, MusicTracksOneAndTwoSoundTogetherFromMp3AndWav) {
    const std::string mp3 =
        Ffmpeg("-f lavfi -i sine=frequency=440:duration=1 -c:a libmp3lame", "music.mp3");
    ASSERT_FALSE(mp3.empty());
    LoadMusic(mp3.c_str(), 1);
    LoadMusic(WriteTone("event.wav", 1000).c_str(), 2);
    LoopMusic(1);
    PlayMusic(2);
    Wait(100);
    EXPECT_TRUE(backend_->IsMusicAudible(1));
    EXPECT_TRUE(backend_->IsMusicAudible(2));
    EXPECT_EQ(GetMusicPlaying(1) + GetMusicPlaying(2), 2);
    StopMusic(2);
    EXPECT_FALSE(backend_->IsMusicAudible(2));
    EXPECT_TRUE(backend_->IsMusicAudible(1));
    // A track is deleted before another file goes into it.
    DeleteMusic(1);
    EXPECT_FALSE(backend_->IsMusicAudible(1));
}

TEST_F(MediaTest, TheMovieDecodesIntoItsImageAtItsOwnFrameRate) {
    // One second of red, then one of blue, at 25 frames a second.
    const std::string movie = Ffmpeg(
        "-f lavfi -i color=c=red:s=160x120:r=25:d=1 -f lavfi -i color=c=blue:s=160x120:r=25:d=1 "
        "-filter_complex [0][1]concat=n=2:v=1 -c:v mpeg1video -q:v 2 -f mpeg",
        "movie.mpg");
    ASSERT_FALSE(movie.empty());
    LoadAnimation(movie.c_str(), 1);
    ASSERT_EQ(IsAnimationLoaded(1), 1);
    MakeSolidImage(43, 320, 240, {0, 255, 0, 255});
    PlayAnimationToImage(1, 43, 80, 60, 240, 180);
    EXPECT_EQ(IsAnimationPlaying(1), 1);
    const engine::Pixels& pixels = engine::GetState().images.Find(43)->pixels;
    EXPECT_TRUE(Near(At(pixels, 160, 120), {255, 0, 0}, 30)) << "first frame";
    EXPECT_TRUE(Near(At(pixels, 20, 20), {0, 255, 0}, 0)) << "outside the rectangle";
    Wait(1400);
    EXPECT_TRUE(Near(At(pixels, 160, 120), {0, 0, 255}, 30)) << "second half";
    Wait(1000);
    EXPECT_EQ(IsAnimationPlaying(1), 0);
    EXPECT_TRUE(Near(At(pixels, 160, 120), {0, 0, 255}, 30)) << "the last frame stays";

    PlayAnimationToImage(1, 43, 0, 0, 320, 240);
    EXPECT_TRUE(Near(At(pixels, 20, 20), {255, 0, 0}, 30)) << "played again from the start";
    DeleteAnimation(1);
    EXPECT_EQ(IsAnimationLoaded(1), 0);
}

TEST_F(MediaTest, AFileThatIsNoMovieDoesNotLoad) {
    LoadAnimation(WriteTone("not-a-movie.mpg", 100).c_str(), 1);
    EXPECT_EQ(IsAnimationLoaded(1), 0);
    LoadAnimation("media\\no-such-movie.mpg", 1);
    EXPECT_EQ(IsAnimationLoaded(1), 0);
}

// A machine without a sound card, made here by pointing ALSA at a card that is not there: ALSA's
// library would print each step of its failed search on stderr. The player sees one line, that
// sound is off, and the game goes on silent. Run in a fresh process of its own: the mixer's
// start-up, ALSA's configuration and stderr belong to the whole process.
TEST(AudioStartUpTest, WithoutASoundCardStartUpSaysSoundIsOffInOneLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path config = fs::path(VANTORRA_BUILD_DIR) / "sdl_test_media" / "no-card-alsa.conf";
    fs::create_directories(config.parent_path());
    std::ofstream(config) << "pcm.!default {\n  type hw\n  card NoSuchCard\n}\n";
    EXPECT_EXIT(
        {
            setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "alsa", 1);
            const bool silent = engine::AudioMixer().Driver() == "dummy";
            // Straight out, past the exit-time reports of the sanitizer builds.
            std::_Exit(silent ? 0 : 1);
        },
        testing::ExitedWithCode(0), testing::MatchesRegex("vantorra: sound is off[^\n]*\n"));
}

}  // namespace
}  // namespace vantorra_test
