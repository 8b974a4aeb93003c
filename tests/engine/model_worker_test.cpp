// The model worker's life beside the game: it outlives the threads that load models, a worker
// that died idle costs no file, it ends with the game, it is run only from beside the running
// program, and a file it failed on is not sent again.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/errors.h"
#include "core/loaders.h"
#include "core/model_worker.h"
#include "engine_fixture.h"
#include "support/built_model_worker.h"
#include "support/damaged_models.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedWorkFolder;

const fs::path kEffects = fs::path(VANTORRA_BUILD_DIR) / "media" / "effect";

class ModelWorkerTest : public EngineTest {
  protected:
    void TearDown() override { testing_support::UseBuiltModelWorker(); }
    bool Loads(const fs::path& path) { return engine::LoadModelFile(path.string()) != nullptr; }
    ScopedWorkFolder folder_;
};

TEST_F(ModelWorkerTest, AWorkerStartedOnAThreadThatEndedServesTheNextLoad) {
    engine::StopModelWorker();
    bool first = false;
    std::thread([&] { first = Loads(kEffects / "e1.x"); }).join();
    ASSERT_TRUE(first);
    const uint64_t starts = engine::ModelWorkerStarts();
    EXPECT_TRUE(Loads(kEffects / "e2.x"));
    EXPECT_EQ(engine::ModelWorkerStarts(), starts) << "the first worker lives on";
}

TEST_F(ModelWorkerTest, AWorkerKilledWhileIdleIsReplacedAndTheFileLoads) {
    ASSERT_TRUE(Loads(kEffects / "e1.x"));
    const uint64_t starts = engine::ModelWorkerStarts();
    ASSERT_EQ(kill(engine::ModelWorkerPid(), SIGKILL), 0);
    EXPECT_TRUE(Loads(kEffects / "e2.x"));
    EXPECT_EQ(engine::ModelWorkerStarts(), starts + 1);
}

// Whether the process is gone or only waits to be reaped.
bool Ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    return line.substr(line.rfind(')') + 2, 1) == "Z";
}

// The first child of `parent`, or -1 when it has none by the deadline.
pid_t FirstChildOf(pid_t parent, std::chrono::steady_clock::time_point deadline) {
    const std::string children =
        "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children";
    while (std::chrono::steady_clock::now() < deadline) {
        pid_t child = -1;
        if (std::ifstream(children) >> child) return child;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

// A copy of this program is killed while its worker parses a file that takes it many seconds:
// the worker ends at once all the same.
TEST_F(ModelWorkerTest, TheWorkerEndsWithTheProgramThatStartedItEvenInTheMiddleOfAFile) {
    testing_support::WriteText("slow.x", testing_support::SlowModel(60000, 3));
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        testing_support::UseBuiltModelWorker(120000);
        engine::LoadModelFile("slow.x");
        _exit(0);
    }
    using Clock = std::chrono::steady_clock;
    const pid_t worker = FirstChildOf(game, Clock::now() + std::chrono::seconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the request is on its way
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    ASSERT_GT(worker, 0);
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (!Ended(worker) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(Ended(worker));
    kill(worker, SIGKILL);  // not left behind when the test fails
}

TEST_F(ModelWorkerTest, WithNoWorkerBesideTheProgramEveryLoadFailsAndSaysSoOnce) {
    ASSERT_FALSE(
        fs::exists(fs::read_symlink("/proc/self/exe").parent_path() / "vantorra-model-worker"));
    engine::UseModelWorkerProgram("", 0);
    fs::copy_file(kEffects / "e1.x", "effect.x");
    testing::internal::CaptureStderr();
    SetError(engine::kErrorNone);
    LoadObject("effect.x", 1);
    EXPECT_EQ(State().errorCode, engine::kErrorLoadFailed);
    LoadObject("effect.x", 2);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(IsObjectLoaded(1) + IsObjectLoaded(2), 0);
    EXPECT_NE(said.find("model worker"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    testing_support::UseBuiltModelWorker();
    LoadObject("effect.x", 3);
    EXPECT_EQ(IsObjectLoaded(3), 1) << "a missing worker says nothing of the file";
}

// A stand-in for the worker that only notes that it was run: each load that asks a worker
// starts it, since it answers nothing.
void UseWorkerThatNotesItRan() {
    testing_support::WriteText("noting", "#!/bin/sh\ntouch ran\n");
    fs::permissions("noting", fs::perms::owner_all);
    engine::UseModelWorkerProgram(fs::absolute("noting").string(), 2000);
}

// Each way the worker fails on a file: the same bytes in every later slot fail at once, without
// a worker, and once changed the file is sent again.
TEST_F(ModelWorkerTest, AFileTheWorkerFailedOnFailsAtOnceUntilItChanges) {
    const std::string good = testing_support::ReadText(kEffects / "e1.x");
    const struct {
        const char* failure;
        std::string file;
        int timeLimitMs;
    } failures[] = {
        {"refused", testing_support::ModelDamageNamed("truncated").apply(good),
         engine::kModelWorkerTimeLimitMs},
        {"crashed the worker", testing_support::ModelDamageNamed("renamed template").apply(good),
         engine::kModelWorkerTimeLimitMs},
        // Parsed in seconds, against a time cap of a fifth of one.
        {"ran past the time cap", testing_support::SlowModel(30000, 3), 200},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.failure);
        engine::ForgetEarlierModelLoads();
        testing_support::UseBuiltModelWorker(failure.timeLimitMs);
        testing_support::WriteText("model.x", failure.file);
        LoadObject("model.x", 1);
        ASSERT_EQ(IsObjectLoaded(1), 0);
        UseWorkerThatNotesItRan();
        for (int slot = 2; slot < 40; ++slot) {
            SetError(engine::kErrorNone);
            LoadObject("model.x", slot);
            ASSERT_EQ(IsObjectLoaded(slot), 0);
            ASSERT_EQ(State().errorCode, engine::kErrorLoadFailed);
        }
        EXPECT_FALSE(fs::exists("ran")) << "no worker was asked again";
        testing_support::WriteText("model.x", failure.file + "\n");
        LoadObject("model.x", 40);
        EXPECT_TRUE(fs::exists("ran")) << "the changed file was sent";
        fs::remove("ran");
    }
}

}  // namespace
