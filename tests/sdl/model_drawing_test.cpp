// Models through the real renderer as their placements and files ask: mirrored placements keep
// their outside with back faces culled, and every bone of a model moves its own vertices, however
// many bones the model and each of its meshes has.
#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "sdl/view_sides.h"
#include "support/files.h"

namespace vantorra_test {
namespace {

using testing_support::ScopedWorkFolder;

constexpr Side kSides[] = {{1, 0, 0, "+x"},       {-1, 0, 0, "-x"},     {0, 1, 0, "+y"},
                           {0, -1, 0, "-y"},      {0, 0, 1, "+z"},      {0, 0, -1, "-z"},
                           {1, -1, -1, "+x-y-z"}, {-1, 1, 1, "-x+y+z"}, {1, 1, -1, "+x+y-z"}};

// A placement's scale; one or three negative factors mirror it.
struct Scale {
    float x, y, z;
};
constexpr Scale kMirrors[] = {
    {-100, 100, 100}, {100, -100, 100}, {100, 100, -100}, {-100, -100, -100}};

std::string Number(float v) {
    return std::to_string(v);
}

// A text X model: a cube of side 40 about the origin, each side clockwise seen from outside,
// under a frame whose matrix scales by `frame` (mirroring when one factor is negative).
std::string CubeModelText(const Scale& frame) {
    std::string text = "xof 0303txt 0032\nFrame Root {\n FrameTransformMatrix { " +
                       Number(frame.x / 100) + ",0.0,0.0,0.0,0.0," + Number(frame.y / 100) +
                       ",0.0,0.0,0.0,0.0," + Number(frame.z / 100) +
                       ",0.0,0.0,0.0,0.0,1.0;; }\n Mesh Cube {\n  8;\n";
    for (int i = 0; i < 8; ++i)
        text += "  " + Number((i & 1) != 0 ? 20 : -20) + ";" + Number((i & 2) != 0 ? 20 : -20) +
                ";" + Number((i & 4) != 0 ? 20 : -20) + (i < 7 ? ";,\n" : ";;\n");
    text +=
        "  6;\n  4;0,2,3,1;,\n  4;5,7,6,4;,\n  4;4,6,2,0;,\n  4;1,3,7,5;,\n  4;0,1,5,4;,\n"
        "  4;6,7,3,2;;\n }\n}\n";
    return text;
}

// A text X matrix that moves by (x, y, z).
std::string TranslationText(float x, float y, float z) {
    return "1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0," + Number(x) + "," + Number(y) + "," +
           Number(z) + ",1.0;;";
}

// A grid of little squares, one per bone, each moved by its own bone from its bind place far off
// along x (1000 more for each bone) to a cell of a grid of kGridColumns about the origin in the
// z = 0 plane, its front towards -z. The bones are handed out to skinned meshes of `meshBones`
// bones each, in order.
constexpr int kGridColumns = 15;
constexpr float kCell = 10, kHalfSquare = 3;

float BindX(int bone) {
    return 1000.0f * static_cast<float>(bone + 1);
}
std::array<float, 2> CellOf(int bone, int bones) {
    const int rows = (bones + kGridColumns - 1) / kGridColumns;
    return {(static_cast<float>(bone % kGridColumns) - (kGridColumns - 1) / 2.0f) * kCell,
            (static_cast<float>(bone / kGridColumns) - static_cast<float>(rows - 1) / 2) * kCell};
}

std::string BoneGridModelText(const std::vector<int>& meshBones) {
    int bones = 0;
    for (const int count : meshBones)
        bones += count;
    std::string text = "xof 0303txt 0032\nFrame Root {\n FrameTransformMatrix { " +
                       TranslationText(0, 0, 0) + " }\n";
    for (int b = 0; b < bones; ++b) {
        const auto cell = CellOf(b, bones);
        text += " Frame Bone" + std::to_string(b) + " {\n  FrameTransformMatrix { " +
                TranslationText(cell[0], cell[1], 0) + " }\n }\n";
    }
    int first = 0;
    for (size_t m = 0; m < meshBones.size(); ++m) {
        const int count = meshBones[m];
        text += " Mesh Skin" + std::to_string(m) + " {\n  " + std::to_string(count * 4) + ";\n";
        for (int b = first; b < first + count; ++b)
            for (const auto& [x, y] : {std::array<float, 2>{-1, -1}, {-1, 1}, {1, 1}, {1, -1}})
                text += "  " + Number(BindX(b) + x * kHalfSquare) + ";" + Number(y * kHalfSquare) +
                        ";0.0;" + (b + 1 < first + count || x != 1 || y != -1 ? ",\n" : ";\n");
        text += "  " + std::to_string(count * 2) + ";\n";
        for (int q = 0; q < count; ++q) {
            const std::string a = std::to_string(q * 4), b = std::to_string(q * 4 + 1),
                              c = std::to_string(q * 4 + 2), d = std::to_string(q * 4 + 3);
            text += "  3;" + a + "," + b + "," + c + ";,\n  3;" + a + "," + c + "," + d +
                    (q + 1 < count ? ";,\n" : ";;\n");
        }
        for (int q = 0; q < count; ++q) {
            const int b = first + q;
            text += "  SkinWeights {\n   \"Bone" + std::to_string(b) + "\";\n   4;\n   " +
                    std::to_string(q * 4) + "," + std::to_string(q * 4 + 1) + "," +
                    std::to_string(q * 4 + 2) + "," + std::to_string(q * 4 + 3) +
                    ";\n   1.0,1.0,1.0,1.0;\n   " + TranslationText(-BindX(b), 0, 0) + "\n  }\n";
        }
        text += " }\n";
        first += count;
    }
    return text + "}\n";
}

// A text X model: two cubes of side 30 at x -25 and +25 in one skinned mesh, each side clockwise
// seen from outside, the left cube moved by bone "Left" and the right one by bone "Right". A
// bone's frame scales by -1 along z, which mirrors it, when `mirrorLeft` or `mirrorRight` asks.
std::string SkinnedCubesModelText(bool mirrorLeft, bool mirrorRight) {
    const auto frame = [](const char* name, bool mirror) {
        return std::string(" Frame ") + name + " {\n  FrameTransformMatrix { " +
               "1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0," + (mirror ? "-1.0" : "1.0") +
               ",0.0,0.0,0.0,0.0,1.0;; }\n }\n";
    };
    std::string text = "xof 0303txt 0032\nFrame Root {\n FrameTransformMatrix { " +
                       TranslationText(0, 0, 0) + " }\n" + frame("Left", mirrorLeft) +
                       frame("Right", mirrorRight) + " Mesh Cubes {\n  16;\n";
    for (int i = 0; i < 16; ++i) {
        const float centre = i < 8 ? -25 : 25;
        text += "  " + Number(centre + ((i & 1) != 0 ? 15 : -15)) + ";" +
                Number((i & 2) != 0 ? 15 : -15) + ";" + Number((i & 4) != 0 ? 15 : -15) +
                (i < 15 ? ";,\n" : ";;\n");
    }
    text += "  12;\n";
    const int faces[6][4] = {{0, 2, 3, 1}, {5, 7, 6, 4}, {4, 6, 2, 0},
                             {1, 3, 7, 5}, {0, 1, 5, 4}, {6, 7, 3, 2}};
    for (int cube = 0; cube < 2; ++cube)
        for (int f = 0; f < 6; ++f) {
            std::string face = "  4;";
            for (int c = 0; c < 4; ++c)
                face += (c != 0 ? "," : "") + std::to_string(faces[f][c] + cube * 8);
            text += face + (cube == 1 && f == 5 ? ";;\n" : ";,\n");
        }
    for (const auto& [bone, first] : {std::pair{"Left", 0}, std::pair{"Right", 8}}) {
        std::string vertices;
        for (int v = first; v < first + 8; ++v)
            vertices += (v != first ? "," : "") + std::to_string(v);
        text += std::string("  SkinWeights {\n   \"") + bone + "\";\n   8;\n   " + vertices +
                ";\n   1.0,1.0,1.0,1.0,1.0,1.0,1.0,1.0;\n   " + TranslationText(0, 0, 0) +
                "\n  }\n";
    }
    return text + " }\n}\n";
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class ModelDrawingTest : public ViewSidesTest {
  protected:
    ScopedWorkFolder folder_;
};

// A mirrored solid, lit from the camera, shows its bright outside with culling on exactly as with
// culling off: by a mirroring scale, by a model whose frame mirrors, by both at once (which
// mirrors twice over), and beside an unmirrored copy of its mesh that it is drawn along with.
TEST_F(ModelDrawingTest, AMirroredSolidShowsItsLitOutsideFromEverySide) {
    WriteText("unmirrored.x", CubeModelText({100, 100, 100}));
    WriteText("mirrored.x", CubeModelText({-100, 100, 100}));
    const struct {
        const char* what;
        void (*make)(const Scale& scale);
    } cases[] = {
        {"box scaled",
         [](const Scale& s) {
             MakeObjectBox(1, 40, 40, 40);
             ScaleObject(1, s.x, s.y, s.z);
         }},
        {"model scaled",
         [](const Scale& s) {
             LoadObject("unmirrored.x", 1);
             ScaleObject(1, s.x, s.y, s.z);
         }},
        {"model with a mirroring frame, scaled",
         [](const Scale& s) {
             LoadObject("mirrored.x", 1);
             ScaleObject(1, s.x, s.y, s.z);
         }},
        {"box scaled, drawn with an unmirrored one inside",
         [](const Scale& s) {
             MakeObjectBox(1, 40, 40, 40);
             ScaleObject(1, s.x, s.y, s.z);
             MakeObjectBox(2, 40, 40, 40);
             ScaleObject(2, 50, 50, 50);
             ColorObject(2, MakeRgb(255, 0, 0));
         }},
    };
    SetAmbientLight(20);
    std::vector<Scale> scales(std::begin(kMirrors), std::end(kMirrors));
    scales.push_back({100, 100, 100});  // the mirroring frame alone
    for (const auto& c : cases)
        for (const Scale& scale : scales)
            for (const Side& side : kSides) {
                const std::string where = std::string(c.what) + " (" + Number(scale.x) + ", " +
                                          Number(scale.y) + ", " + Number(scale.z) + ") from " +
                                          side.name;
                c.make(scale);
                ASSERT_EQ(IsObjectLoaded(1), 1) << where;
                const bool two = IsObjectLoaded(2) != 0;
                const auto [culled, whole] =
                    two ? CulledAndWhole(side, {1, 2}) : CulledAndWhole(side, {1});
                EXPECT_GT(At(culled, 400, 300)[0], 120) << where << ": the lit near side";
                // Seen across a corner, a pixel or two on the outline may go to a back face's
                // edge when nothing is culled; an inside-out picture differs by thousands.
                EXPECT_LE(DifferingPixels(culled, whole), 4)
                    << where << ": culling changed the picture";
                DeleteObject(1);
                if (two) DeleteObject(2);
            }
}

// Bones that mirror the vertices they move keep the outside of a skinned mesh with culling on, as
// culling off shows it: every bone of the mesh mirroring, or only one of the two, and either of
// those with the object mirrored too.
TEST_F(ModelDrawingTest, ASkinnedMeshWhoseBonesMirrorShowsItsOutside) {
    WriteText("both.x", SkinnedCubesModelText(true, true));
    WriteText("one.x", SkinnedCubesModelText(false, true));
    SetAmbientLight(20);
    for (const char* file : {"both.x", "one.x"})
        for (const float scaleX : {100.0f, -100.0f})
            for (const Side& side : kAxisSides) {
                const std::string where = std::string(file) + " scaled by " + Number(scaleX) +
                                          " along x, from " + side.name;
                LoadObject(file, 1);
                ASSERT_EQ(IsObjectLoaded(1), 1) << where;
                ScaleObject(1, scaleX, 100, 100);
                const auto [culled, whole] = CulledAndWhole(side, {1});
                EXPECT_LE(DifferingPixels(culled, whole), 4)
                    << where << ": culling changed the picture";
                DeleteObject(1);
            }
}

// A translucent mirrored box over a green backdrop lays one layer wherever it covers: unlit, one
// layer of its red; lit by the directional light, which lights its faces unlike their opposites,
// just what the unmirrored box (the same shape) lays.
TEST_F(ModelDrawingTest, ATranslucentMirroredBoxLaysOneLayer) {
    MakeObjectSphere(2, 600);
    SetObjectCull(2, 0);
    ColorObject(2, MakeRgb(0, 255, 0));
    SetObjectLight(2, 0);
    SetCameraRange(1, 1000);
    SetAmbientLight(20);
    const Rgb kBackground{0, 255, 0}, kOneLayer{153, 102, 0};
    const auto translucentBox = [](const Scale& scale, bool lit) {
        MakeObjectBox(1, 20, 20, 20);
        ScaleObject(1, scale.x, scale.y, scale.z);
        ColorObject(1, MakeRgb(255, 0, 0));
        SetObjectLight(1, lit ? 1 : 0);
        SetObjectTransparency(1, 1);
        SetObjectAlphaFactor(1, 60);
        RenderFrame();
        engine::Pixels picture = Grab();
        DeleteObject(1);
        return picture;
    };
    for (const Side& side : kSides) {
        LookFrom(side, 60);
        const engine::Pixels unmirroredLit = translucentBox({100, 100, 100}, true);
        for (const Scale& scale : kMirrors) {
            const std::string where = "(" + Number(scale.x) + ", " + Number(scale.y) + ", " +
                                      Number(scale.z) + ") from " + side.name;
            const engine::Pixels unlit = translucentBox(scale, false);
            int covered = 0, wrong = 0;
            for (int y = 0; y < 600; y += 2)
                for (int x = 0; x < 800; x += 2) {
                    const Rgb seen = At(unlit, x, y);
                    if (Near(seen, kBackground, 3)) continue;
                    ++covered;
                    if (!Near(seen, kOneLayer, 3)) ++wrong;
                }
            EXPECT_GT(covered, 1000) << where;
            EXPECT_EQ(wrong, 0) << where;
            EXPECT_LE(DifferingPixels(translucentBox(scale, true), unmirroredLit), 4) << where;
        }
    }
}

// A mirrored plane keeps its front at -z, where its normal points; from behind it is not drawn, and
// so it hides nothing there: the box beyond it shows.
TEST_F(ModelDrawingTest, AMirroredPlaneHidesWhatLiesBeyondItOnlyFromItsFront) {
    for (const Scale& scale : kMirrors) {
        if (scale.z < 0) continue;  // that mirror turns the plane's front to +z
        const std::string where =
            "(" + Number(scale.x) + ", " + Number(scale.y) + ", " + Number(scale.z) + ")";
        MakeObjectPlane(1, 200, 200);
        ScaleObject(1, scale.x, scale.y, scale.z);
        ColorObject(1, MakeRgb(0, 0, 255));
        SetObjectLight(1, 0);
        MakeObjectBox(2, 20, 20, 20);
        ColorObject(2, MakeRgb(255, 0, 0));
        SetObjectLight(2, 0);
        for (const float z : {-1.0f, 1.0f}) {
            PositionObject(2, 0, 0, -50 * z);  // beyond the plane from the camera
            LookFrom(Side{0, 0, z, ""}, 150);
            RenderFrame();
            const Rgb centre = At(Grab(), 400, 300);
            EXPECT_TRUE(Near(centre, z < 0 ? Rgb{0, 0, 255} : Rgb{255, 0, 0}))
                << where << (z < 0 ? ": the front hides the box" : ": the box shows from behind");
        }
        DeleteObject(1);
        DeleteObject(2);
    }
}

// Seen from -z, each bone's square shows in its cell, red on black; a wrong bone would take it
// 1000 units or more aside, out of view. Meshes within the program's bone limit (48), meshes that
// together pass it, and one mesh that alone passes it twice over.
TEST_F(ModelDrawingTest, EveryBoneMovesItsOwnVerticesInModelsOfManyBones) {
    const std::vector<std::vector<int>> models{{40}, {40, 40, 100}, {20, 100, 30}};
    for (size_t n = 0; n < models.size(); ++n) {
        const std::string name = "bones" + std::to_string(n) + ".x";
        WriteText(name, BoneGridModelText(models[n]));
        LoadObject(name.c_str(), 1);
        ASSERT_EQ(IsObjectLoaded(1), 1) << name;
        ColorObject(1, MakeRgb(255, 0, 0));
        SetObjectLight(1, 0);
        PositionCamera(0, 0, -130);
        PointCamera(0, 0, 0);
        RenderFrame();
        const engine::Pixels screen = Grab();
        int bones = 0;
        for (const int count : models[n])
            bones += count;
        // The default view: 61.9 degrees high, 4:3.
        const float yScale = 1 / std::tan(61.9f / 2 * 3.14159265f / 180);
        int missing = 0;
        for (int b = 0; b < bones; ++b) {
            const auto cell = CellOf(b, bones);
            const int x = static_cast<int>(std::lround(400 + 400 * cell[0] * yScale * 0.75f / 130));
            const int y = static_cast<int>(std::lround(300 - 300 * cell[1] * yScale / 130));
            if (!Near(At(screen, x, y), {255, 0, 0})) {
                ++missing;
                ADD_FAILURE() << name << ": bone " << b << "'s square is not at (" << x << ", " << y
                              << ")";
            }
        }
        EXPECT_EQ(missing, 0) << name;
        DeleteObject(1);
    }
}

}  // namespace
}  // namespace vantorra_test
