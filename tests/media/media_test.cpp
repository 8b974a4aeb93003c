// Checks the generated media set (media/ in the build directory, the tests' working folder)
// through the engine's loaders: names, model frame counts, picture sizes and layouts (also the
// title and gallery screens as their scenes set them up), sound lengths, the digit cuts, the
// tuning files, and that a second generation gives the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "core/pose.h"
#include "core/state.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "scenes/gallery.h"
#include "scenes/title.h"
#include "tools/mediagen/names.h"

namespace {

using mediagen::MediaFile;
using mediagen::MediaKind;

std::string GamePath(const std::string& relative) {
    return "media\\" + relative;
}

std::filesystem::path DiskPath(std::string relative) {
    for (char& c : relative)
        if (c == '\\') c = '/';
    return std::filesystem::path("media") / relative;
}

class MediaTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::ResetEngine(&backend_);
        SetImageColorKey(255, 0, 255);
    }
    // The RGBA pixels of an image as the engine holds them.
    const engine::Pixels& PixelsOf(int image) {
        return engine::GetState().images.Find(image)->pixels;
    }
    uint8_t AlphaAt(int image, int x, int y) {
        const engine::Pixels& p = PixelsOf(image);
        return p.rgba[(size_t(y) * p.width + x) * 4 + 3];
    }

    engine::HeadlessBackend backend_;
};

// The names as the game spells them, written out here independently of the generator's table:
// the load queue, the sound table and the files the scenes load for themselves.
TEST_F(MediaTest, EveryFileTheGameNamesExistsUnderItsExactName) {
    std::vector<std::string> names = {"Sylvetパワード\\パワード.x",
                                      "Sylvetノーマル\\ノーマル.x",
                                      "Pobbin\\Pobbin走りはまりA00L.x",
                                      "Razzek\\Razzek走り00.x",
                                      "Slinko\\Slinko01.x",
                                      "Hemsby\\Hemsby走りはまりA01L.x",
                                      "ニセLindle\\ニセLindle走りはまりA00L.x",
                                      "トラップ\\トラップ05.x",
                                      "壁床\\仕切りブロック.x",
                                      "壁床\\床.x",
                                      "アイテム\\パワーアップ.x",
                                      "アイテム\\お宝.x",
                                      "アイテム\\スピードアップ.x",
                                      "effect\\e1.x",
                                      "effect\\e2.x",
                                      "hurry.x",
                                      "READY GO.x",
                                      "clear.x",
                                      "フキダシ\\Pobbin1.x",
                                      "フキダシ\\フキダシ2.x",
                                      "フキダシ\\ニセHemsby1.x",
                                      "フキダシ\\Razzek2.x",
                                      "wall_01.png",
                                      "wall_04.png",
                                      "fire.png",
                                      "trap_lamp.png",
                                      "frame.png",
                                      "level1.png",
                                      "level4.png",
                                      "r1.png",
                                      "r5.png",
                                      "effect1.png",
                                      "effect2.png",
                                      "effect\\ピンク.png",
                                      "effect\\リング2.png",
                                      "shadow.png",
                                      "number.png",
                                      "number2.png",
                                      "loading.png",
                                      "loading2.png",
                                      "gameover.png",
                                      "black.png",
                                      "menu\\タイトルバック.png",
                                      "event\\オープニング1.png",
                                      "event\\台詞OP3_8.png",
                                      "event\\台詞ED2_1.png",
                                      "event\\インターミッションC2.png",
                                      "event\\台詞IM_C2_1.png",
                                      "event\\noise_a.png",
                                      "event\\noise_b.png",
                                      "cgmode\\ludra.png",
                                      "cgmode\\pobbkao05.png",
                                      "cgmode\\sylvetkaobw.png",
                                      "cgmode\\cursor.png",
                                      "cgmode\\cgbg.png",
                                      "cgmode\\veko_sam00.png",
                                      "cgmode\\pirell_sam05.png",
                                      "bgm\\敵収容中.WAV",
                                      "bgm\\敵収容完了.WAV",
                                      "bgm\\罠設置.wav",
                                      "bgm\\後方注意.WAV",
                                      "bgm\\変身.wav",
                                      "bgm\\パワーアップ時の敵消滅.WAV",
                                      "bgm\\捕獲中.WAV",
                                      "bgm\\敵登場.WAV",
                                      "bgm\\敵登場背景音.WAV",
                                      "どうもありがとう.wav",
                                      "やったー.mp3",
                                      "きゃー！.wav",
                                      "bgm\\gameover.wav",
                                      "bgm\\Sylvet登場.wav",
                                      "bgm\\stagebgm01.mp3",
                                      "bgm\\stagebgm04s.mp3",
                                      "bgm\\clearbgm.mp3",
                                      "bgm\\title.mp3",
                                      "bgm\\demobgm01.mp3",
                                      "bgm\\demobgm02.mp3",
                                      "bgm\\edbgm.mp3",
                                      "op2.mpg"};
    std::set<std::string> table;
    for (const MediaFile& f : mediagen::AllMediaFiles())
        table.insert(f.path);
    for (const std::string& name : names) {
        EXPECT_TRUE(table.count(name)) << name << " is missing from the names table";
        EXPECT_TRUE(FileExist(GamePath(name).c_str())) << name;
    }
    for (const MediaFile& f : mediagen::AllMediaFiles())
        EXPECT_TRUE(std::filesystem::is_regular_file(DiskPath(f.path))) << f.path;
}

TEST_F(MediaTest, ModelsLoadWithTheFramesTheGamePlays) {
    int id = 1;
    for (const MediaFile& f : mediagen::MediaFilesOf(MediaKind::kModel)) {
        LoadObject(GamePath(f.path).c_str(), id);
        ASSERT_EQ(IsObjectLoaded(id), 1) << f.path;
        EXPECT_GE(GetObjectFrameCount(id), f.minFrames) << f.path;
        const auto* object = engine::GetState().objects.Find(id);
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(object->model->meshes.empty()) << f.path;
        // Animation channels find their nodes by name: a repeated name animates the wrong part.
        std::set<std::string> names;
        for (const engine::Node& node : object->model->nodes)
            EXPECT_TRUE(names.insert(node.name).second)
                << f.path << ": node " << node.name << " twice";
        ++id;
    }
    // The ranges of the actor animations, hole and title models, spot-checked by name.
    const std::pair<const char*, int> lengths[] = {{"Sylvetノーマル\\ノーマル.x", 110},
                                                   {"Slinko\\Slinko01.x", 30},
                                                   {"トラップ\\トラップ05.x", 10},
                                                   {"Razzek\\Razzek走り00.x", 30},
                                                   {"menu\\menu.x", 95},
                                                   {"menu\\titlechara.x", 260}};
    for (const auto& [path, frames] : lengths) {
        LoadObject(GamePath(path).c_str(), 500);
        EXPECT_GE(GetObjectFrameCount(500), frames) << path;
    }
}

// The wall blocks, the floor and the title backdrop name their pictures themselves (the backdrop
// by a Japanese file name next to it).
TEST_F(MediaTest, TexturedModelsFindTheirPictures) {
    for (const char* path : {"壁床\\仕切りブロック.x", "壁床\\床.x", "menu\\backplane.x"}) {
        LoadObject(GamePath(path).c_str(), 1);
        const auto* object = engine::GetState().objects.Find(1);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_EQ(object->model->textures.size(), 1u) << path;
        EXPECT_FALSE(object->model->textures[0].pixels.Empty()) << path;
    }
}

// The entry effects name no picture of their own: the game puts one on them, so they keep texture
// coordinates, across the whole picture.
TEST_F(MediaTest, ModelsTheGameTexturesSpanTheirPicture) {
    for (const char* path : {"effect\\e1.x", "effect\\e2.x"}) {
        LoadObject(GamePath(path).c_str(), 1);
        const auto* object = engine::GetState().objects.Find(1);
        ASSERT_NE(object, nullptr) << path;
        const std::vector<float>& uvs = object->model->meshes.at(0).uvs;
        ASSERT_FALSE(uvs.empty()) << path;
        EXPECT_EQ(*std::min_element(uvs.begin(), uvs.end()), 0.0f) << path;
        EXPECT_EQ(*std::max_element(uvs.begin(), uvs.end()), 1.0f) << path;
    }
}

TEST_F(MediaTest, PicturesHaveTheSizesTheGameDraws) {
    for (const MediaFile& f : mediagen::MediaFilesOf(MediaKind::kPicture)) {
        LoadImage(GamePath(f.path).c_str(), 1, 1);
        ASSERT_EQ(IsImageLoaded(1), 1) << f.path;
        EXPECT_EQ(GetImageWidth(1), f.width) << f.path;
        EXPECT_EQ(GetImageHeight(1), f.height) << f.path;
    }
    const std::pair<const char*, std::pair<int, int>> fixed[] = {
        {"frame.png", {800, 600}},
        {"gameover.png", {800, 600}},
        {"event\\台詞OP1_1.png", {800, 101}},
        {"cgmode\\veko.png", {800, 1100}},
        {"cgmode\\ludra.png", {1100, 800}},
        {"cgmode\\ludra_sam04.png", {500, 364}},
        {"cgmode\\tamsel_sam02.png", {364, 500}}};
    for (const auto& [path, size] : fixed) {
        LoadImage(GamePath(path).c_str(), 2, 1);
        EXPECT_EQ(GetImageWidth(2), size.first) << path;
        EXPECT_EQ(GetImageHeight(2), size.second) << path;
    }
}

// The frame lets the 3D view through its play area and covers the HUD places.
TEST_F(MediaTest, FrameIsOpenOverThePlayAreaAndSolidUnderTheHud) {
    LoadImage("media\\frame.png", 17, 1);
    ASSERT_EQ(IsImageLoaded(17), 1);
    for (auto [x, y] : {std::pair{400, 300}, {100, 500}, {700, 200}, {20, 140}})
        EXPECT_EQ(AlphaAt(17, x, y), 0) << x << "," << y;
    // Score, world, lives, treasure digits, both bars and the capture lamp.
    for (auto [x, y] :
         {std::pair{520, 80}, {40, 30}, {370, 30}, {450, 30}, {600, 20}, {600, 45}, {754, 54}})
        EXPECT_EQ(AlphaAt(17, x, y), 255) << x << "," << y;
}

// The game cuts the sheets at fixed places: twenty digits that must all differ.
TEST_F(MediaTest, DigitSheetsCutIntoTwentyDistinctDigits) {
    struct Sheet {
        const char* path;
        int firstImage, width;
        std::vector<std::pair<int, int>> cuts;  // x1, x2 of digit 0 to 9
    };
    std::vector<Sheet> sheets(2);
    sheets[0] = {"media\\number.png", 3, 24, {{272, 296}}};
    sheets[1] = {"media\\number2.png", 22, 15, {{135, 150}}};
    for (int d = 1; d <= 9; ++d) {
        sheets[0].cuts.push_back({30 * (d - 1) + 2, 30 * (d - 1) + 26});
        sheets[1].cuts.push_back({15 * (d - 1), 15 * d});
    }
    for (const Sheet& sheet : sheets) {
        LoadBitmapFile(sheet.path, 1);
        ASSERT_EQ(GetBitmapExist(1), 1) << sheet.path;
        SetCurrentBitmap(1);
        for (int d = 0; d <= 9; ++d)
            GetImage(sheet.firstImage + d, sheet.cuts[d].first, 0, sheet.cuts[d].second, 36, 1);
        SetCurrentBitmap(0);
        DeleteBitmap(1);
        for (int d = 0; d <= 9; ++d) {
            EXPECT_EQ(GetImageWidth(sheet.firstImage + d), sheet.width)
                << sheet.path << " digit " << d;
            EXPECT_EQ(GetImageHeight(sheet.firstImage + d), 36) << sheet.path << " digit " << d;
            for (int e = 0; e < d; ++e)
                EXPECT_NE(PixelsOf(sheet.firstImage + d).rgba, PixelsOf(sheet.firstImage + e).rgba)
                    << sheet.path << ": digits " << d << " and " << e << " look the same";
        }
    }
}

// Black boxes from y 530, 532 or 560 (539 and 569 on one page) hide the dialogue image pasted at
// y 499 from that line down: no line of text may cross those rows.
TEST_F(MediaTest, DialogueLinesSitBetweenTheBlackBoxEdges) {
    int checked = 0;
    for (const MediaFile& f : mediagen::MediaFilesOf(MediaKind::kPicture)) {
        if (f.path.find("台詞") == std::string::npos) continue;
        LoadImage(GamePath(f.path).c_str(), 47, 1);
        const engine::Pixels& p = PixelsOf(47);
        ASSERT_EQ(p.height, 101) << f.path;
        const bool lowered = f.path.find("ED2_1") != std::string::npos;
        const std::vector<int> edges =
            lowered ? std::vector<int>{539, 569} : std::vector<int>{530, 532, 560};
        for (int edge : edges) {
            const int row = edge - 499;
            for (int y : {row - 1, row})
                for (int x = 20; x < 780; ++x) {
                    const uint8_t* px = &p.rgba[(size_t(y) * p.width + x) * 4];
                    ASSERT_LT(px[0] + px[1] + px[2], 3 * 140)
                        << f.path << ": text crosses y " << y + 499;
                }
        }
        ++checked;
    }
    EXPECT_EQ(checked, 32);
}

// A rectangle on the screen or in a picture, in pixels.
struct Box {
    float x1 = 1e9f, y1 = 1e9f, x2 = -1e9f, y2 = -1e9f;

    void Add(float x, float y) {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
    }
    bool Contains(float x, float y, float margin) const {
        return x >= x1 - margin && x <= x2 + margin && y >= y1 - margin && y <= y2 + margin;
    }
    // The clear space between two boxes; 0 or less when they touch or overlap.
    float GapTo(const Box& o) const {
        return std::max({o.x1 - x2, x1 - o.x2, o.y1 - y2, y1 - o.y2});
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x1 << ", " << b.y1 << ")-(" << b.x2 << ", " << b.y2 << ")";
}

// The lettering of the title picture and the gallery background is pale cream or white, which
// nothing else in those pictures is.
bool IsPale(const engine::Pixels& p, int x, int y) {
    const uint8_t* px = &p.rgba[(size_t(y) * p.width + x) * 4];
    return px[0] >= 230 && px[1] >= 230 && px[2] >= 190;
}

// Where camera 0 shows a world point, in screen pixels. The camera looks along its own +z, turned
// X, then Y, then Z, so the rows of its turn are its right, up and forward axes; the vertical
// field of view spans the height of the view rectangle.
std::pair<float, float> ProjectToScreen(const engine::Camera& camera, const engine::Vec3& point) {
    const engine::Mat4 turn = engine::RotationXYZ(camera.angle);
    const engine::Vec3 d{point.x - camera.position.x, point.y - camera.position.y,
                         point.z - camera.position.z};
    auto along = [&](int axis) {
        return d.x * turn.m[axis * 4] + d.y * turn.m[axis * 4 + 1] + d.z * turn.m[axis * 4 + 2];
    };
    const float width = float(camera.viewX2 - camera.viewX1);
    const float height = float(camera.viewY2 - camera.viewY1);
    const float perUnit = height / 2 / std::tan(camera.fov * engine::kDegToRad / 2) / along(2);
    return {camera.viewX1 + width / 2 + along(0) * perUnit,
            camera.viewY1 + height / 2 - along(1) * perUnit};
}

// The screen box of each mesh of an object at a frame, posed and placed the way it is drawn.
std::vector<Box> MeshBoxesOnScreen(const engine::Object& object, float frame) {
    std::vector<engine::Mat4> pose;
    engine::EvaluatePose(*object.model, frame, pose);
    const engine::Mat4 world = engine::ObjectWorld(object);
    std::vector<Box> boxes;
    for (const engine::Mesh& mesh : object.model->meshes) {
        const engine::Mat4 placed = engine::Multiply(pose[size_t(mesh.node)], world);
        Box box;
        for (size_t v = 0; v + 2 < mesh.positions.size(); v += 3) {
            const engine::Vec3 local{mesh.positions[v], mesh.positions[v + 1],
                                     mesh.positions[v + 2]};
            const auto [x, y] =
                ProjectToScreen(engine::GetState().camera, engine::TransformPoint(local, placed));
            box.Add(x, y);
        }
        boxes.push_back(box);
    }
    return boxes;
}

// How a textured plane facing the camera lays its picture on the screen: screen x and y are
// linear in the texture's u and v.
struct PictureOnScreen {
    float x0, xPerU, y0, yPerV;

    explicit PictureOnScreen(const engine::Object& plane) {
        const engine::Mesh& mesh = plane.model->meshes.at(0);
        std::vector<engine::Mat4> pose;
        engine::EvaluatePose(*plane.model, plane.frame, pose);
        const engine::Mat4 placed =
            engine::Multiply(pose[size_t(mesh.node)], engine::ObjectWorld(plane));
        size_t lowU = 0, highU = 0, lowV = 0, highV = 0;
        for (size_t i = 0; i < mesh.uvs.size() / 2; ++i) {
            if (mesh.uvs[2 * i] < mesh.uvs[2 * lowU]) lowU = i;
            if (mesh.uvs[2 * i] > mesh.uvs[2 * highU]) highU = i;
            if (mesh.uvs[2 * i + 1] < mesh.uvs[2 * lowV + 1]) lowV = i;
            if (mesh.uvs[2 * i + 1] > mesh.uvs[2 * highV + 1]) highV = i;
        }
        auto screenOf = [&](size_t i) {
            const engine::Vec3 local{mesh.positions[3 * i], mesh.positions[3 * i + 1],
                                     mesh.positions[3 * i + 2]};
            return ProjectToScreen(engine::GetState().camera,
                                   engine::TransformPoint(local, placed));
        };
        xPerU = (screenOf(highU).first - screenOf(lowU).first) /
                (mesh.uvs[2 * highU] - mesh.uvs[2 * lowU]);
        x0 = screenOf(lowU).first - xPerU * mesh.uvs[2 * lowU];
        yPerV = (screenOf(highV).second - screenOf(lowV).second) /
                (mesh.uvs[2 * highV + 1] - mesh.uvs[2 * lowV + 1]);
        y0 = screenOf(lowV).second - yPerV * mesh.uvs[2 * lowV + 1];
    }
    std::pair<float, float> ScreenOf(const engine::Pixels& picture, int x, int y) const {
        return {x0 + xPerU * (x + 0.5f) / picture.width, y0 + yPerV * (y + 0.5f) / picture.height};
    }
};

// The title as its scene sets it up: the backdrop plane shows the title picture with its
// lettering, and the menu model stands in front of it. No entry and no highlight of the menu,
// in any of its frames, may lie over the lettering.
TEST_F(MediaTest, TitleMenuKeepsOffTheBackdropLettering) {
    LoadTitleModels();
    SetUpTitleView(100);
    const auto& objects = engine::GetState().objects;
    const engine::Object* backdrop = objects.Find(kTitleBackdropObject);
    const engine::Object* menu = objects.Find(kTitleMenuObject);
    ASSERT_TRUE(backdrop != nullptr && backdrop->model != nullptr);
    ASSERT_TRUE(menu != nullptr && menu->model != nullptr);
    ASSERT_EQ(backdrop->model->textures.size(), 1u);
    const engine::Pixels& picture = backdrop->model->textures[0].pixels;
    const PictureOnScreen laid(*backdrop);

    std::vector<std::pair<int, Box>> menuBoxes;  // frame, box of one mesh
    for (int frame = 0; frame <= 95; ++frame)
        for (const Box& box : MeshBoxesOnScreen(*menu, float(frame)))
            menuBoxes.push_back({frame, box});
    // The top entry with its highlight, once the menu has opened, is on the screen.
    const Box& top = menuBoxes.back().second;
    EXPECT_TRUE(top.x1 >= 0 && top.x2 <= 800 && top.y1 >= 0 && top.y2 <= 600) << top;

    int lettering = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            if (!IsPale(picture, x, y)) continue;
            ++lettering;
            const auto [sx, sy] = laid.ScreenOf(picture, x, y);
            for (const auto& [frame, box] : menuBoxes)
                ASSERT_FALSE(box.Contains(sx, sy, 4))
                    << "the menu at frame " << frame << " covers the lettering at picture (" << x
                    << ", " << y << "), screen (" << sx << ", " << sy << "): " << box;
        }
    EXPECT_GT(lettering, 1000);
}

// The pale lettering of a picture as words: pale pixels at most `reach` apart on both axes belong
// to one word. Gives each word's box.
std::vector<Box> PaleWords(const engine::Pixels& p, int reach) {
    std::vector<char> seen(size_t(p.width) * p.height, 0);
    std::vector<Box> words;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (seen[size_t(y) * p.width + x] || !IsPale(p, x, y)) continue;
            Box word;
            std::vector<std::pair<int, int>> open{{x, y}};
            seen[size_t(y) * p.width + x] = 1;
            while (!open.empty()) {
                const auto [px, py] = open.back();
                open.pop_back();
                word.Add(float(px), float(py));
                for (int ny = std::max(0, py - reach); ny <= std::min(p.height - 1, py + reach);
                     ++ny)
                    for (int nx = std::max(0, px - reach); nx <= std::min(p.width - 1, px + reach);
                         ++nx) {
                        char& mark = seen[size_t(ny) * p.width + nx];
                        if (mark || !IsPale(p, nx, ny)) continue;
                        mark = 1;
                        open.push_back({nx, ny});
                    }
            }
            words.push_back(word);
        }
    return words;
}

// The gallery's cursor on the back entry (placed by the scene's own table) is an arrow that
// points at the BACK label; the background's caption keeps clear of that label.
TEST_F(MediaTest, GalleryBackLabelStandsApartFromTheCaption) {
    LoadImage("media\\cgmode\\cgbg.png", 78, 1);
    LoadImage("media\\cgmode\\cursor.png", 77, 1);
    ASSERT_EQ(IsImageLoaded(78), 1);
    ASSERT_EQ(IsImageLoaded(77), 1);
    PlaceGalleryCursor(0, 2);
    const engine::Sprite* cursor = engine::GetState().sprites.Find(14);
    ASSERT_NE(cursor, nullptr);
    ASSERT_EQ(cursor->image, 77);
    // The arrow points up in its picture; the sprite turns clockwise about its top-left corner.
    const float turn = cursor->angle * engine::kDegToRad;
    const float half = GetImageWidth(77) / 2.0f;
    const float tipX = cursor->x + half * std::cos(turn), tipY = cursor->y + half * std::sin(turn);
    const float pointX = std::sin(turn), pointY = -std::cos(turn);

    const std::vector<Box> words = PaleWords(PixelsOf(78), 6);
    auto pointedAt = [&](const Box& word) {
        for (float step = 0; step <= 40; step += 1)
            if (word.Contains(tipX + pointX * step, tipY + pointY * step, 0)) return true;
        return false;
    };
    const auto label = std::find_if(words.begin(), words.end(), pointedAt);
    ASSERT_NE(label, words.end()) << "the cursor on the back entry points at no label";
    EXPECT_GE(words.size(), 2u) << "the caption is gone or merged into the label";
    for (const Box& word : words) {
        if (&word == &*label) continue;
        EXPECT_GE(word.GapTo(*label), 12)
            << "lettering at " << word << " meets the label at " << *label;
    }
}

TEST_F(MediaTest, SoundsAndMusicHaveALength) {
    for (const MediaFile& f : mediagen::MediaFilesOf(MediaKind::kSound)) {
        LoadSound(GamePath(f.path).c_str(), 1);
        ASSERT_EQ(GetSoundExist(1), 1) << f.path;
        EXPECT_GT(GetSoundLengthMs(1), 100) << f.path;
        DeleteSound(1);
    }
    for (const MediaFile& f : mediagen::MediaFilesOf(MediaKind::kMusic)) {
        LoadMusic(GamePath(f.path).c_str(), 1);
        ASSERT_EQ(GetMusicExist(1), 1) << f.path;
        const int length = GetMusicLengthMs(1);
        if (f.path == "bgm\\clearbgm.mp3") {
            // Played once: the clear banner stays until it ends, a few seconds.
            EXPECT_GE(length, 3000);
            EXPECT_LE(length, 6000);
        } else {
            EXPECT_GE(length, 15000) << f.path << " is looped and should not repeat too soon";
        }
        DeleteMusic(1);
    }
}

// The headless engine decodes no movie, so the movie is read back with ffprobe, the probe of the
// ffmpeg tools that made it: an MPEG-1 program stream with MPEG-1 video of a few seconds.
std::string Probe(const std::string& what) {
    const std::string command = "ffprobe -v error -show_entries " + what +
                                " -of default=noprint_wrappers=1:nokey=1 media/op2.mpg";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    for (int c; pipe != nullptr && (c = std::fgetc(pipe)) != EOF;)
        out += static_cast<char>(c);
    if (pipe != nullptr) pclose(pipe);
    return out;
}

TEST_F(MediaTest, IntroMovieIsAShortMpeg1File) {
    std::ifstream in(DiskPath("op2.mpg"), std::ios::binary);
    std::vector<unsigned char> head(4);
    in.read(reinterpret_cast<char*>(head.data()), 4);
    EXPECT_EQ(head, (std::vector<unsigned char>{0x00, 0x00, 0x01, 0xBA}));  // pack start code
    EXPECT_NE(Probe("stream=codec_name").find("mpeg1video"), std::string::npos);
    const double seconds = std::atof(Probe("format=duration").c_str());
    EXPECT_GT(seconds, 4.0);
    EXPECT_LT(seconds, 30.0);
}

// The data lines of speed.txt, as the game reads them: skip blank lines and lines starting with
// a slash, three numbers a line, line k for actor type k.
TEST_F(MediaTest, TuningFilesHoldTheDefaults) {
    std::ifstream speed("speed.txt");
    ASSERT_TRUE(speed.good());
    std::vector<std::vector<float>> rows;
    for (std::string line; std::getline(speed, line);) {
        if (line.empty() || line[0] == '/') continue;
        std::istringstream fields(line);
        std::vector<float> row(std::istream_iterator<float>(fields), {});
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 26u);
    EXPECT_EQ(rows[0], (std::vector<float>{1.0f, 2.0f, 1.0f}));
    EXPECT_EQ(rows[7], (std::vector<float>{0.8f, 1.0f, 2.0f}));
    EXPECT_EQ(rows[25], (std::vector<float>{0.5f, 0.55f, 1.0f}));
    for (const auto& row : rows)
        EXPECT_EQ(row.size(), 3u);

    std::ifstream particle("particle.txt");
    ASSERT_TRUE(particle.good());
    std::set<std::string> keys;
    for (std::string line; std::getline(particle, line);) {
        if (line.empty() || line[0] == '/') continue;
        std::istringstream fields(line);
        std::string key;
        float value;
        ASSERT_TRUE(fields >> key >> value) << line;
        keys.insert(key);
    }
    EXPECT_EQ(keys, (std::set<std::string>{"frequency", "radius", "velocity", "speed", "gravity",
                                           "life", "emmissions", "angle"}));
}

std::vector<char> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// A second generation into a fresh folder gives the same bytes for every file.
TEST_F(MediaTest, GenerationIsByteForByteRepeatable) {
    // A folder of its own, so that two builds' tests running at once do not share it.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vantorra-media-again-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path again = pattern;
    const std::string command =
        std::string("'") + MEDIAGEN_EXE + "' '" + again.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    size_t compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(again / "media")) {
        if (!entry.is_regular_file()) continue;
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), again);
        ASSERT_TRUE(std::filesystem::exists(relative)) << relative;
        EXPECT_TRUE(ReadAll(entry.path()) == ReadAll(relative)) << relative << " differs";
        ++compared;
    }
    for (const char* name : {"speed.txt", "particle.txt"})
        EXPECT_TRUE(ReadAll(again / name) == ReadAll(name)) << name;
    EXPECT_GE(compared, mediagen::AllMediaFiles().size());
    std::filesystem::remove_all(again);
}

}  // namespace
