// Every loader, called as the game calls it on the real backend, on each kind of thing that is not
// a readable file within its size: a pipe nobody writes to, a device, a folder, a link to one of
// them or to nothing, and a 64 GB sparse file. Each must return at once and behave as for a
// missing file: the slot stays empty, the defaults stand. A load that blocks or never ends fails
// its test through a watchdog rather than hanging the suite.
#include <sys/stat.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/state.h"
#include "sdl/sdl_fixture.h"
#include "shell/save_data.h"
#include "stage/speed_table.h"
#include "stage/transform_particles.h"
#include "support/files.h"

namespace vantorra_test {
namespace {

namespace fs = std::filesystem;

constexpr auto kLoadTimeLimit = std::chrono::seconds(10);

// Ends the test program with a failure when it is not destroyed within the time limit.
class Watchdog {
  public:
    explicit Watchdog(std::string what) : what_(std::move(what)), thread_([this] { Watch(); }) {}
    ~Watchdog() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        changed_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (changed_.wait_for(lock, kLoadTimeLimit, [this] { return done_; })) return;
        std::fprintf(stderr, "FAILED: %s did not return within %lld s\n", what_.c_str(),
                     static_cast<long long>(kLoadTimeLimit.count()));
        std::fflush(stderr);
        std::_Exit(1);
    }

    std::string what_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::thread thread_;
};

// A loader as the game calls it: where it looks, a file it loads, and the load itself, which
// answers whether it took anything (and then undoes that).
struct Loader {
    const char* name;
    const char* path;
    std::function<void(const fs::path&)> writeFile;
    std::function<bool(const char* path)> loadTakes;
};

void PrintTo(const Loader& loader, std::ostream* out) {
    *out << loader.name;
}

constexpr int kSlot = 5;

void WriteText(const fs::path& path, const std::string& text) {
    testing_support::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void WriteSaveFile(const fs::path& path) {
    std::vector<uint8_t> bytes;
    for (const uint32_t word : {3u ^ kSaveXorKey, kSaveXorKey, kSaveXorKey, kSaveXorKey})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
    testing_support::WriteBytes(path, bytes);
}

bool SaveFileTakes(const char*) {
    g_TreasureCount = -1;
    LoadSaveData();
    return g_TreasureCount != -1;
}

bool SpeedTableTakes(const char* path) {
    InitSpeedTableDefaults();
    LoadSpeedTableFromFile(path);
    const bool took = g_SpeedTable[0].normalSpeed != 1.0f;
    InitSpeedTableDefaults();
    return took;
}

bool ParticleTableTakes(const char* path) {
    g_ParticleSettings = GetDefaultParticleSettings();
    LoadParticleSettingsFromFile(path);
    const bool took = g_ParticleSettings.frequency != GetDefaultParticleSettings().frequency;
    g_ParticleSettings = GetDefaultParticleSettings();
    return took;
}

// A slot loader of the engine: Load, then whether the slot exists, then Delete.
template <void (*Load)(const char*, int), int (*Exists)(int), void (*Delete)(int)>
bool SlotTakes(const char* path) {
    Load(path, kSlot);
    const bool took = Exists(kSlot) != 0;
    if (took) Delete(kSlot);
    return took;
}

void LoadPicture(const char* path, int id) {
    LoadImage(path, id, 0);
}

void CopyBuiltMovie(const fs::path& path) {
    testing_support::MakeParent(path);
    fs::copy_file(fs::path(VANTORRA_BUILD_DIR) / "media" / "op2.mpg", path);
}

const Loader kLoaders[] = {
    {"SaveFile", "data.dat", WriteSaveFile, SaveFileTakes},
    {"SpeedTable", "speed.txt", [](const fs::path& p) { WriteText(p, "5 6 7\n"); },
     SpeedTableTakes},
    {"ParticleTable", "particle.txt", [](const fs::path& p) { WriteText(p, "frequency 7\n"); },
     ParticleTableTakes},
    {"Picture", "media/loading.png",
     [](const fs::path& p) { testing_support::WritePng(p, 8, 8, 1, 2, 3); },
     SlotTakes<LoadPicture, IsImageLoaded, DeleteImage>},
    {"Sound", "media/きゃー！.wav", [](const fs::path& p) { testing_support::WriteWav(p, 200); },
     SlotTakes<LoadSound, GetSoundExist, DeleteSound>},
    {"Music", "media/bgm/Sylvet登場.wav",
     [](const fs::path& p) { testing_support::WriteWav(p, 200); },
     SlotTakes<LoadMusic, GetMusicExist, DeleteMusic>},
    {"Movie", "media/op2.mpg", CopyBuiltMovie,
     SlotTakes<LoadAnimation, IsAnimationLoaded, DeleteAnimation>},
    {"Model", "media/wall.x", testing_support::WriteTriangleModel,
     SlotTakes<LoadObject, IsObjectLoaded, DeleteObject>},
};

// Something other than a readable file within its size, made at `path`.
struct NonFile {
    const char* name;
    std::function<void(const fs::path&)> make;
};

void MakePipe(const fs::path& path) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
}

const NonFile kNonFiles[] = {
    {"a pipe", MakePipe},
    {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
    {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    {"a link to /dev/null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
    {"a link to a pipe",
     [](const fs::path& p) {
         MakePipe(p.string() + ".pipe");
         fs::create_symlink(p.filename().string() + ".pipe", p);
     }},
    {"a link to a folder",
     [](const fs::path& p) {
         fs::create_directory(p.string() + ".folder");
         fs::create_symlink(p.filename().string() + ".folder", p);
     }},
    {"a dangling link", [](const fs::path& p) { fs::create_symlink("nothing-here", p); }},
    // No disk is used: the file is a hole, read as zeros.
    {"a 64 GB sparse file",
     [](const fs::path& p) {
         std::ofstream(p).close();
         fs::resize_file(p, 64ull << 30);
     }},
};

// Removes what `make` of a NonFile left.
void RemoveNonFile(const fs::path& path) {
    std::error_code error;
    for (const char* suffix : {"", ".pipe", ".folder"})
        fs::remove_all(path.string() + suffix, error);
}

class FileKindsTest : public SdlTest, public ::testing::WithParamInterface<Loader> {
  protected:
    testing_support::ScopedWorkFolder folder_;
};

TEST_P(FileKindsTest, OnlyARegularFileWithinItsSizeLoads) {
    const Loader& loader = GetParam();
    const fs::path path = loader.path;
    testing_support::MakeParent(path);
    loader.writeFile(path);
    ASSERT_TRUE(loader.loadTakes(loader.path)) << "the file itself loads";
    for (const NonFile& nonFile : kNonFiles) {
        SCOPED_TRACE(nonFile.name);
        fs::remove(path);
        nonFile.make(path);
        {
            const Watchdog watchdog(std::string(loader.name) + " on " + nonFile.name);
            EXPECT_FALSE(loader.loadTakes(loader.path));
        }
        RemoveNonFile(path);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLoader, FileKindsTest, ::testing::ValuesIn(kLoaders),
                         [](const ::testing::TestParamInfo<Loader>& info) {
                             return std::string(info.param.name);
                         });

// The mixer reads its file again when the core tells it of a sound: by then the file may be
// something else. A sound or music track that is playing in the core but whose file is no
// longer a file stays silent, and telling the mixer returns at once.
class MixerFileKindsTest : public SdlTest {
  protected:
    // Tells the mixer that `path` plays in slot kSlot of the sounds or the music; whether it
    // sounds. The slot is emptied again afterwards.
    bool Audible(bool music, const fs::path& path) {
        engine::State& state = engine::GetState();
        engine::Playback& playback = *(music ? state.music : state.sounds).Make(kSlot);
        playback.exists = true;
        playback.path = path.string();
        playback.lengthMs = 1000;
        playback.playing = true;
        Changed(music, state);
        const bool audible =
            music ? backend_->IsMusicAudible(kSlot) : backend_->IsSoundAudible(kSlot);
        playback = engine::Playback{};
        Changed(music, state);
        return audible;
    }
    void Changed(bool music, const engine::State& state) {
        if (music)
            backend_->MusicChanged(kSlot, state);
        else
            backend_->SoundChanged(kSlot, state);
    }
    testing_support::ScopedWorkFolder folder_;
};

TEST_F(MixerFileKindsTest, TheMixerPlaysOnlyARegularFileWithinItsSize) {
    const fs::path path = "media/sound.wav";
    testing_support::WriteWav(path, 500);
    for (const bool music : {false, true})
        ASSERT_TRUE(Audible(music, path)) << "the file itself plays";
    for (const NonFile& nonFile : kNonFiles) {
        SCOPED_TRACE(nonFile.name);
        fs::remove(path);
        nonFile.make(path);
        for (const bool music : {false, true}) {
            const Watchdog watchdog(std::string("the mixer on ") + nonFile.name);
            EXPECT_FALSE(Audible(music, path)) << (music ? "music" : "sound");
        }
        RemoveNonFile(path);
    }
}

}  // namespace
}  // namespace vantorra_test
