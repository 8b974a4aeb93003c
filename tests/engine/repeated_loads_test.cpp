// Loads of one model file into many slots: each slot gets a model of its own, and a file or a
// picture rewritten between two loads is read again, even when its size stays the same.
#include <filesystem>

#include "core/errors.h"
#include "engine_fixture.h"
#include "support/damaged_models.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::ScopedWorkFolder;
using testing_support::WriteText;

const fs::path kMedia = fs::path(VANTORRA_BUILD_DIR) / "media";

class RepeatedLoadTest : public EngineTest {
  protected:
    const engine::Model& ModelIn(int id) { return *State().objects.Find(id)->model; }
    ScopedWorkFolder folder_;
};

TEST_F(RepeatedLoadTest, EachSlotHoldsAModelOfItsOwn) {
    fs::copy_file(kMedia / "effect" / "e1.x", "effect.x");
    LoadObject("effect.x", 1);
    LoadObject("effect.x", 2);
    ASSERT_EQ(IsObjectLoaded(1), 1);
    ASSERT_EQ(IsObjectLoaded(2), 1);
    EXPECT_NE(&ModelIn(1), &ModelIn(2));
    EXPECT_EQ(ModelIn(1).meshes[0].positions, ModelIn(2).meshes[0].positions);
}

TEST_F(RepeatedLoadTest, AFileRewrittenAtTheSameSizeIsReadAgain) {
    const std::string good = ReadText(kMedia / "effect" / "e1.x");
    WriteText("effect.x", good);
    LoadObject("effect.x", 1);
    ASSERT_EQ(IsObjectLoaded(1), 1);

    // One digit of the first vertex changed: the same size, at once.
    const size_t vertex = good.find("7.0;7.0;");
    ASSERT_NE(vertex, std::string::npos);
    std::string moved = good;
    moved[vertex + 4] = '8';
    WriteText("effect.x", moved);
    LoadObject("effect.x", 2);
    ASSERT_EQ(IsObjectLoaded(2), 1);
    EXPECT_NE(ModelIn(1).meshes[0].positions, ModelIn(2).meshes[0].positions);

    // A damage of the same size fails its load.
    WriteText("effect.x", testing_support::ModelDamageNamed("renamed template").apply(good));
    SetError(engine::kErrorNone);
    LoadObject("effect.x", 3);
    EXPECT_EQ(IsObjectLoaded(3), 0);
    EXPECT_EQ(State().errorCode, engine::kErrorLoadFailed);
}

TEST_F(RepeatedLoadTest, APictureRewrittenBetweenLoadsIsReadAgain) {
    fs::copy_file(kMedia / "壁床" / "仕切りブロック.x", "block.x");
    fs::copy_file(kMedia / "壁床" / "block.png", "block.png");
    LoadObject("block.x", 1);
    fs::remove("block.png");
    fs::copy_file(kMedia / "壁床" / "floor.png", "block.png");
    LoadObject("block.x", 2);
    fs::remove("block.png");
    LoadObject("block.x", 3);
    ASSERT_EQ(ModelIn(1).textures.size(), 1u);
    ASSERT_EQ(ModelIn(2).textures.size(), 1u);
    EXPECT_NE(ModelIn(1).textures[0].pixels.rgba, ModelIn(2).textures[0].pixels.rgba);
    EXPECT_TRUE(ModelIn(3).textures.empty()) << "a picture gone leaves the model untextured";
}

}  // namespace
