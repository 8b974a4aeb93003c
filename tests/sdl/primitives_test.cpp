// The primitives through the real renderer with back faces culled: seen from any side, a solid
// shows its outside, and a translucent one lays one layer of its colour over what is behind it.
#include <string>

#include "sdl/view_sides.h"

namespace vantorra_test {
namespace {

using PrimitiveOutsideTest = ViewSidesTest;

// Lit by a light at the camera, the side facing it is bright and the far side, whose normals
// look away, has ambient light only. With culling off the depth test shows the near (outer)
// side; with culling on the picture must be the same, and bright at the centre.
TEST_F(PrimitiveOutsideTest, EverySolidShowsItsLitOutsideFromEverySide) {
    const struct {
        const char* what;
        void (*make)(int id);
    } solids[] = {
        {"box", [](int id) { MakeObjectBox(id, 40, 50, 60); }},
        {"sphere", [](int id) { MakeObjectSphere(id, 60); }},
        {"cylinder", [](int id) { MakeObjectCylinder(id, 60); }},
    };
    SetAmbientLight(20);
    for (const auto& solid : solids)
        for (const Side& side : kAxisSides) {
            const std::string where = std::string(solid.what) + " from " + side.name;
            solid.make(1);
            const auto [culled, whole] = CulledAndWhole(side, {1});
            EXPECT_GT(At(culled, 400, 300)[0], 200) << where << ": the lit near side";
            EXPECT_EQ(DifferingPixels(culled, whole), 0)
                << where << ": culling changed the picture";
            DeleteObject(1);
        }
}

// A picture of four quarters, red green over blue yellow, on every face of a box: seen from
// outside each face shows them clockwise in that order (turned, but not mirrored, as a face's
// inside would show them).
TEST_F(PrimitiveOutsideTest, EveryBoxFaceShowsItsPictureUnmirroredFromOutside) {
    const Rgb kQuarters[4] = {{255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255}};
    MakeImage(1, 64, 64, [&kQuarters](int x, int y) {
        const Rgb& c = kQuarters[y < 32 ? (x < 32 ? 0 : 1) : (x < 32 ? 3 : 2)];
        return std::array<uint8_t, 4>{static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]),
                                      static_cast<uint8_t>(c[2]), 255};
    });
    MakeObjectBox(1, 60, 60, 60);
    TextureObject(1, 1);
    SetObjectLight(1, 0);
    for (const Side& side : kAxisSides) {
        LookFrom(side, 150);
        const engine::Pixels screen = (RenderFrame(), Grab());
        // Up-left, up-right, down-right, down-left of the centre: clockwise on the screen.
        const Rgb seen[4] = {At(screen, 340, 240), At(screen, 460, 240), At(screen, 460, 360),
                             At(screen, 340, 360)};
        int first = 0;
        while (first < 4 && !Near(seen[0], kQuarters[first]))
            ++first;
        ASSERT_LT(first, 4) << side.name << ": not a quarter's colour";
        for (int k = 1; k < 4; ++k)
            EXPECT_TRUE(Near(seen[k], kQuarters[(first + k) % 4])) << side.name << " " << k;
    }
}

// A plane has a front only: -z, where its normal points.
TEST_F(PrimitiveOutsideTest, APlaneShowsItsLitFrontAndNothingFromBehind) {
    SetAmbientLight(20);
    MakeObjectPlane(1, 60, 60);
    ColorObject(1, MakeRgb(255, 0, 0));
    for (const Side& side : {Side{0, 0, -1, "front"}, Side{0, 0, 1, "back"}}) {
        LookFrom(side, 150);
        SetPointLight(0, side.x * 150, side.y * 150, side.z * 150);
        RenderFrame();
        const Rgb centre = At(Grab(), 400, 300);
        if (side.z < 0)
            EXPECT_GT(centre[0], 200) << "the lit front";
        else
            EXPECT_TRUE(Near(centre, {0, 0, 0})) << "the back is not drawn";
    }
}

// The game's hole marker: a red box at 60 % over the cell under it. Around a green backdrop
// (an unlit sphere seen from inside), every pixel the box covers shows one layer of red over
// green, from the axes and from the corners where three faces meet.
TEST_F(PrimitiveOutsideTest, ATranslucentBoxLaysOneLayerEverywhereItCovers) {
    MakeObjectSphere(2, 600);
    SetObjectCull(2, 0);
    ColorObject(2, MakeRgb(0, 255, 0));
    SetObjectLight(2, 0);
    SetCameraRange(1, 1000);
    const Rgb kBackground{0, 255, 0}, kOneLayer{153, 102, 0};
    std::vector<Side> sides(std::begin(kAxisSides), std::end(kAxisSides));
    sides.insert(sides.end(), {{1, -1, -1, "corner +x -y -z"},
                               {-1, 1, 1, "corner -x +y +z"},
                               {1, 1, -1, "corner +x +y -z"},
                               {-1, -1, 1, "corner -x -y +z"}});
    for (const Side& side : sides) {
        MakeObjectBox(1, 20, 20, 20);
        ColorObject(1, MakeRgb(255, 0, 0));
        SetObjectLight(1, 0);
        RotateObject(1, 90, 180, 0);
        LookFrom(side, 60);
        RenderFrame();
        const engine::Pixels opaque = Grab();  // where the box covers
        SetObjectTransparency(1, 1);
        SetObjectAlphaFactor(1, 60);
        RenderFrame();
        const engine::Pixels translucent = Grab();
        int covered = 0, wrong = 0;
        for (int y = 0; y < 600; y += 2)
            for (int x = 0; x < 800; x += 2) {
                const bool covers = !Near(At(opaque, x, y), kBackground, 2);
                covered += covers ? 1 : 0;
                if (!Near(At(translucent, x, y), covers ? kOneLayer : kBackground, 3)) ++wrong;
            }
        EXPECT_GT(covered, 1000) << side.name;
        EXPECT_EQ(wrong, 0) << side.name;
        DeleteObject(1);
    }
}

}  // namespace
}  // namespace vantorra_test
