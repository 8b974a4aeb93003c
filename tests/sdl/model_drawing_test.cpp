// Models through the real renderer as their placements and files ask: mirrored placements keep
// their outside with back faces culled.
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

}  // namespace
}  // namespace vantorra_test
