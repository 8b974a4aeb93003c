// Damaged model files fail their own load and nothing else: the library runs in the model worker,
// and the answer it sends back is checked before the engine uses it.
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/errors.h"
#include "core/loaders.h"
#include "core/model_wire.h"
#include "core/model_worker.h"
#include "engine_fixture.h"
#include "support/built_model_worker.h"
#include "support/damaged_models.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ModelDamage;
using testing_support::ScopedWorkFolder;

// Root of the media tree, which the comparison test below walks in full.
const fs::path kMedia = fs::path(VANTORRA_BUILD_DIR) / "media";
// Built from kMedia, so it has to stay below it: constants of one source file are initialized in
// the order they are written.
const fs::path kEffect = kMedia / "effect" / "e1.x";

// Every test gets its own fixture object and so its own work folder; names such as "good.x" can be
// used again without meeting another test's files.
class DamagedModelTest : public EngineTest {
  protected:
    // Destroyed before the members of EngineTest, since a derived class's members go first.
    ScopedWorkFolder folder_;
};

// In this process the library crashes on the renamed template, aborts on the empty face and
// runs for seconds through gigabytes on the vertex count.
TEST_F(DamagedModelTest, EachDamageFailsItsLoadAndTheNextLoadsGoOn) {
    // Each damage is applied to this intact text, so the damages never add up from round to round.
    const std::string good = testing_support::ReadText(kEffect);
    testing_support::WriteText("good.x", good);
    // The same model in other bytes: the loader reuses the last model loaded only for the same
    // bytes, so each of the two loads below goes to the worker.
    std::string other = good;
    // Offset 4 is the first digit of the second number, so "7.0;7.0;" becomes "7.0;8.0;". The
    // length and the triangle count stay the same. The pattern has to occur in the effect model.
    other[other.find("7.0;7.0;") + 4] = '8';
    testing_support::WriteText("other.x", other);
    for (const ModelDamage& damage : testing_support::ModelDamages()) {
        SCOPED_TRACE(damage.name);
        const std::string damaged = damage.apply(good);
        // Guards against a damage whose search pattern no longer matches: the unchanged file would
        // load and the failure would point at the wrong place.
        ASSERT_NE(damaged, good) << "the damage changes the file";
        testing_support::WriteText("damaged.x", damaged);
        // Clears the error of the previous round, so the check below can only see one set in this
        // round.
        SetError(engine::kErrorNone);
        LoadObject("good.x", 6);  // the worker runs before the fault
        // Taken after the good load, so a start which that load needed is not counted. Only starts
        // from the damaged load onwards make a difference.
        const uint64_t starts = engine::ModelWorkerStarts();
        LoadObject("damaged.x", 5);
        EXPECT_EQ(IsObjectLoaded(5), 0);
        // The engine itself must survive and report an ordinary load error, whether the worker
        // refused the file or died on it.
        EXPECT_EQ(State().errorCode, engine::kErrorLoadFailed);
        // A relative name in this folder, read by the worker that follows the fault.
        LoadObject("other.x", 6);
        // With 3 starts before, a damage that kills the library must lead to 4 and one that is
        // merely refused must stay at 3.
        EXPECT_EQ(engine::ModelWorkerStarts(), starts + (damage.killsTheLibrary ? 1 : 0))
            << "a worker that the library ended is replaced; one that refused the file goes on";
        ASSERT_EQ(IsObjectLoaded(6), 1);
        // 32 triangles make 96 indices, which shows that the worker returned the real model and
        // not an empty one.
        EXPECT_EQ(State().objects.Find(6)->model->meshes[0].indices.size(), 32u * 3);
        // Empties the slot, so the loaded check of the next round cannot be met by this round's
        // object.
        DeleteObject(6);
    }
}

// Keeps the start of the file a valid model, so the size is the reason left for refusing it.
TEST_F(DamagedModelTest, FilesOverTheSizeBoundAreRefusedUnread) {
    fs::copy_file(kEffect, "big.x");
    // 64 MiB is 67,108,864 bytes; the file gets 67,108,865, the smallest size over that figure.
    fs::resize_file("big.x", (64u << 20) + 1);  // the model, then zero bytes
    LoadObject("big.x", 5);
    EXPECT_EQ(IsObjectLoaded(5), 0);
    EXPECT_EQ(State().errorCode, engine::kErrorLoadFailed);
}

// Programs in the worker's place that break the exchange: each load fails, within the time cap,
// and the real worker then takes over again.
TEST_F(DamagedModelTest, AWorkerThatLiesStallsFloodsOrQuitsFailsOnlyItsLoad) {
    testing_support::WriteText("good.x", testing_support::ReadText(kEffect));
    // Writes a small shell script, makes it executable and returns its path inside the work
    // folder. The scripts use exec so that the command takes over the shell's process: ending that
    // process leaves no sleep or yes behind.
    const auto script = [&](const char* name, const char* text) {
        testing_support::WriteText(name, std::string("#!/bin/sh\n") + text + "\n");
        fs::permissions(name, fs::perms::owner_all);
        return (folder_.Path() / name).string();
    };
    // One row per way to break the exchange. For the length case, four z bytes read as a 32-bit
    // number are 0x7A7A7A7A, about two billion, in either byte order. Plain yes repeats "y" and a
    // newline instead.
    const struct {
        const char* what;
        std::string program;
    } standIns[] = {
        {"echoes the request", "/bin/cat"},
        {"never answers", script("stall", "exec sleep 30")},
        {"answers a length past the size cap", script("boast", "exec yes zzzz")},
        {"answers junk", "/usr/bin/yes"},
        {"quits at once", "/bin/true"},
        {"is missing", "/nonexistent/worker"},
    };
    for (const auto& standIn : standIns) {
        engine::UseModelWorkerProgram(standIn.program, 300);
        const auto start = std::chrono::steady_clock::now();
        SetError(engine::kErrorNone);
        LoadObject("good.x", 5);
        EXPECT_EQ(IsObjectLoaded(5), 0) << standIn.what;
        EXPECT_EQ(State().errorCode, engine::kErrorLoadFailed) << standIn.what;
        // Far below the 30 seconds of the stalling script, so a load that simply waited for it to
        // finish would fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5))
            << standIn.what;
    }
    // Same file and slot as the failed rounds: success now shows that they left neither the slot
    // nor the worker link unusable.
    testing_support::UseBuiltModelWorker();
    LoadObject("good.x", 5);
    EXPECT_EQ(IsObjectLoaded(5), 1);
}

// Compares elements bit by bit, so 0.0 and -0.0 differ and equal NaN patterns match. Padding
// inside T would count too.
template <typename T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // The empty case is split off because data() may then be null, which memcmp must not be given
    // even for zero bytes.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Compares two models part by part, demanding identical bits and not just close values. The size
// checks use ASSERT, which leaves this function before a loop could index past the shorter vector;
// the calling test itself carries on.
void ExpectSameModel(const engine::Model& isolated, const engine::Model& inProcess) {
    EXPECT_EQ(isolated.frameCount, inProcess.frameCount);
    ASSERT_EQ(isolated.nodes.size(), inProcess.nodes.size());
    for (size_t i = 0; i < isolated.nodes.size(); ++i) {
        EXPECT_EQ(isolated.nodes[i].name, inProcess.nodes[i].name);
        EXPECT_EQ(isolated.nodes[i].parent, inProcess.nodes[i].parent);
        EXPECT_EQ(isolated.nodes[i].channel, inProcess.nodes[i].channel);
        EXPECT_EQ(isolated.nodes[i].local.m, inProcess.nodes[i].local.m);
    }
    ASSERT_EQ(isolated.meshes.size(), inProcess.meshes.size());
    for (size_t i = 0; i < isolated.meshes.size(); ++i) {
        const engine::Mesh& a = isolated.meshes[i];
        const engine::Mesh& b = inProcess.meshes[i];
        // Six arrays share one check, so a failure names the mesh but not the array that differs.
        EXPECT_TRUE(SameBytes(a.positions, b.positions) && SameBytes(a.normals, b.normals) &&
                    SameBytes(a.uvs, b.uvs) && SameBytes(a.indices, b.indices) &&
                    SameBytes(a.boneIds, b.boneIds) && SameBytes(a.boneWeights, b.boneWeights))
            << "mesh " << i;
        EXPECT_EQ(a.node, b.node);
        // Covers the whole material at once, including fields added to it later.
        EXPECT_EQ(std::memcmp(&a.material, &b.material, sizeof a.material), 0) << "mesh " << i;
    }
    EXPECT_TRUE(SameBytes(isolated.bones, inProcess.bones));
    ASSERT_EQ(isolated.channels.size(), inProcess.channels.size());
    for (size_t i = 0; i < isolated.channels.size(); ++i) {
        EXPECT_TRUE(SameBytes(isolated.channels[i].position, inProcess.channels[i].position));
        EXPECT_TRUE(SameBytes(isolated.channels[i].rotation, inProcess.channels[i].rotation));
        EXPECT_TRUE(SameBytes(isolated.channels[i].scale, inProcess.channels[i].scale));
    }
    ASSERT_EQ(isolated.textures.size(), inProcess.textures.size());
    for (size_t i = 0; i < isolated.textures.size(); ++i)
        EXPECT_EQ(isolated.textures[i].pixels.rgba, inProcess.textures[i].pixels.rgba);
}

// Loads each model twice, through the worker and directly, and expects no difference. This catches
// a field that gets lost or altered on its way between the processes.
TEST_F(DamagedModelTest, TheWorkerGivesEveryMediaModelAsTheLibraryDoesInProcess) {
    int models = 0, textured = 0, animated = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kMedia)) {
        // The comparison is case-sensitive, so a file ending in ".X" would be passed over.
        if (entry.path().extension() != ".x") continue;
        SCOPED_TRACE(entry.path().string());
        const auto isolated = engine::LoadModelFile(entry.path().string());
        const auto inProcess = engine::LoadModelFileInProcess(entry.path().string());
        // Both pointers are needed below, so one media model that fails to load ends the test.
        ASSERT_TRUE(isolated && inProcess);
        ExpectSameModel(*isolated, *inProcess);
        ++models;
        // Adds 1 for a model with textures and 0 otherwise.
        textured += !inProcess->textures.empty();
        animated += !inProcess->channels.empty();
    }
    // Without these minimums the test would pass on an empty folder, or on media with no textures
    // or animation to compare.
    EXPECT_GT(models, 60);
    EXPECT_GT(textured, 0);
    EXPECT_GT(animated, 0);
}

// A small skinned, animated, textured model as the worker would describe it.
engine::ImportedModel SmallModel() {
    // Every count and index here is as small as it can be while valid, so the lies below can break
    // a rule by a single step.
    engine::ImportedModel imported;
    engine::Model& model = imported.model;
    model.frameCount = 10;
    // The root has -1 for both parent and channel, meaning none; the arm hangs on node 0 and uses
    // channel 0. Parents stand before their children.
    model.nodes = {{"root", -1, {}, -1}, {"arm", 0, {}, 0}};
    model.channels.resize(1);
    model.channels[0].position = {{0, {}}, {10, {1, 2, 3}}};
    model.bones = {{1, {}}};
    engine::Mesh mesh;
    // Nine floats are three vertices, which fixes the other sizes: nine normal values, six uv
    // values and indices from 0 to 2.
    mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    mesh.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    mesh.uvs = {0, 0, 1, 0, 0, 1};
    mesh.indices = {0, 1, 2};
    mesh.node = 1;
    mesh.material.texture = 0;
    // Four bone slots for each of the three vertices make 12, and four weights of 0.25 add up to
    // 1.
    mesh.boneIds.assign(12, 0);
    mesh.boneWeights.assign(12, 0.25f);
    model.meshes = {mesh};
    // A single name, so texture 0 is valid and 1 is already past the end.
    imported.textureNames = {"skin.png"};
    return imported;
}

// First proves that the unaltered model is accepted; otherwise a decoder that refuses everything
// would pass the cases below.
TEST(ModelAnswerTest, AnAnswerThatBreaksACountOrAnIndexIsRefusedWhole) {
    const std::vector<uint8_t> truthful = engine::EncodeModel(SmallModel());
    const auto decoded = engine::DecodeModel(truthful);
    ASSERT_TRUE(decoded);
    // Encoding again and comparing bytes checks every encoded field without needing an equality
    // operator for the model.
    EXPECT_EQ(engine::EncodeModel(*decoded), truthful) << "decoded as it was";
    struct Lie {
        const char* name;
        void (*apply)(engine::ImportedModel&);
    };
    // The lambdas capture nothing and so convert to the plain function pointer in Lie. Many cases
    // sit right on the limit: index 3 with three vertices, node 2 with two nodes, texture 1 with
    // one name.
    const Lie lies[] = {
        {"index past the vertices", [](auto& m) { m.model.meshes[0].indices[2] = 3; }},
        {"indices not in triangles", [](auto& m) { m.model.meshes[0].indices.push_back(0); }},
        {"normals short of the vertices", [](auto& m) { m.model.meshes[0].normals.pop_back(); }},
        {"uvs short of the vertices", [](auto& m) { m.model.meshes[0].uvs.resize(4); }},
        {"positions not in threes", [](auto& m) { m.model.meshes[0].positions.push_back(0); }},
        {"mesh node past the nodes", [](auto& m) { m.model.meshes[0].node = 2; }},
        {"texture past the names", [](auto& m) { m.model.meshes[0].material.texture = 1; }},
        {"bone id past the bones", [](auto& m) { m.model.meshes[0].boneIds[5] = 1; }},
        {"bone weights short", [](auto& m) { m.model.meshes[0].boneWeights.pop_back(); }},
        {"bone node past the nodes", [](auto& m) { m.model.bones[0].node = 7; }},
        {"parent after its child", [](auto& m) { m.model.nodes[0].parent = 1; }},
        {"node channel past the channels", [](auto& m) { m.model.nodes[1].channel = 1; }},
        {"no nodes", [](auto& m) { m.model = engine::Model{}; }},
        {"key time not a number",
         [](auto& m) { m.model.channels[0].position[1].time = std::nanf(""); }},
        {"frame count below 0", [](auto& m) { m.model.frameCount = -1; }},
        {"more bones than a byte names",
         [](auto& m) {
             // A byte can name 0 to 255, that is 256 bones, so 257 is the first count too many.
             // All of them point at node 0, which exists, leaving the count as the fault.
             m.model.bones.assign(257, engine::Bone{0, {}});
         }},
    };
    for (const Lie& lie : lies) {
        // A fresh model for each case, so one lie cannot hide behind the one before it.
        engine::ImportedModel model = SmallModel();
        lie.apply(model);
        EXPECT_FALSE(engine::DecodeModel(engine::EncodeModel(model))) << lie.name;
    }
}

// Covers damage to the byte stream itself, where the cases above are well-formed streams with
// false contents.
TEST(ModelAnswerTest, CutOrPaddedAnswersAndCountsBeyondTheBytesAreRefused) {
    const std::vector<uint8_t> bytes = engine::EncodeModel(SmallModel());
    // Tries every proper prefix, from no bytes up to all but the last, so a cut inside any field
    // is covered.
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(engine::DecodeModel(std::span(bytes.data(), size))) << size;
    // One extra byte must be refused as well: the decoder has to end exactly where the data ends.
    std::vector<uint8_t> padded = bytes;
    padded.push_back(0);
    EXPECT_FALSE(engine::DecodeModel(padded));
    // The node count (after the magic and the frame count) raised to promise 2^32 - 1 nodes.
    std::vector<uint8_t> boasting = bytes;
    // Bytes 0 to 3 are the magic, 4 to 7 the frame count and 8 to 11 the node count. The rest of
    // the stream is unchanged and far too short for that many nodes.
    std::memset(boasting.data() + 8, 0xFF, 4);
    EXPECT_FALSE(engine::DecodeModel(boasting));
}

}  // namespace
