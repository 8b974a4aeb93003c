// The OpenGL renderer under Xvfb: scenes built through the engine's API, read back through
// GetImage (which grabs the screen) and checked by colour.
#include <cstdlib>
#include <filesystem>

#include <stb_image.h>

#include "core/primitives.h"
#include "engine/sdl/screenshots.h"
#include "sdl/sdl_fixture.h"

namespace vantorra_test {
namespace {

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};
constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255};

class RendererTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(backend_->HasRenderer());
        SetAmbientLight(100);
    }
    // A flat unlit tile of one colour centred at (x, y, z), facing up (-z).
    static void Tile(int id, float x, float y, float z, float size, const Rgb& color) {
        MakeObjectPlane(id, size, size);
        PositionObject(id, x, y, z);
        ColorObject(id, MakeRgb(color[0], color[1], color[2]));
        SetObjectLight(id, 0);
    }
    // An unlit plane showing image `image`, centred on the origin and facing the camera at
    // (0, 0, -distance).
    static void PictureFacingCamera(int id, int image, float distance) {
        MakeObjectPlane(id, 100, 100);
        TextureObject(id, image);
        SetObjectLight(id, 0);
        PositionCamera(0, 0, -distance);
        PointCamera(0, 0, 0);
    }
    static engine::Pixels RenderAndGrab() {
        RenderFrame();
        return Grab();
    }
};

TEST_F(RendererTest, CameraAboveAndBehindSeesFarSideUpAndXToTheRight) {
    Tile(1, 50, 50, 0, 100, kRed);       // +x, +y
    Tile(2, -50, 50, 0, 100, kGreen);    // -x, +y
    Tile(3, 50, -50, 0, 100, kBlue);     // +x, -y
    Tile(4, -50, -50, 0, 100, kYellow);  // -x, -y
    // Above (z negative is up) and behind (towards -y), looking at the origin.
    PositionCamera(0, -150, -150);
    PointCamera(0, 0, 0);
    const engine::Pixels screen = RenderAndGrab();
    // Kept in the build tree to be looked at.
    const std::filesystem::path folder =
        std::filesystem::path(VANTORRA_BUILD_DIR) / "sdl_test_shots";
    std::filesystem::create_directories(folder);
    engine::WritePng((folder / "camera_above_behind.png").string(), screen);
    EXPECT_TRUE(Near(Mean(screen, 440, 240, 480, 280), kRed));
    EXPECT_TRUE(Near(Mean(screen, 320, 240, 360, 280), kGreen));
    EXPECT_TRUE(Near(Mean(screen, 440, 320, 480, 360), kBlue));
    EXPECT_TRUE(Near(Mean(screen, 320, 320, 360, 360), kYellow));
}

TEST_F(RendererTest, TextureTopRowLiesTowardsPlusY) {
    MakeImage(1, 64, 64, [](int, int y) {
        return y < 32 ? std::array<uint8_t, 4>{255, 0, 0, 255}
                      : std::array<uint8_t, 4>{0, 0, 255, 255};
    });
    PictureFacingCamera(1, 1, 100);
    const engine::Pixels screen = RenderAndGrab();
    EXPECT_TRUE(Near(At(screen, 400, 260), kRed));
    EXPECT_TRUE(Near(At(screen, 400, 340), kBlue));
}

// Seen from far away, a picture of fine stripes shows their mean colour: its smaller mipmap
// levels exist and hold the picture, for odd sizes too (a level missing or of the wrong size
// leaves the texture incomplete, and it samples as black).
TEST_F(RendererTest, AFarPictureShowsTheMeanOfItsTexels) {
    for (const auto& [width, height] : {std::pair{64, 64}, std::pair{129, 67}}) {
        MakeImage(1, width, height, [](int x, int) {
            return x % 2 == 0 ? std::array<uint8_t, 4>{255, 0, 0, 255}
                              : std::array<uint8_t, 4>{0, 0, 255, 255};
        });
        PictureFacingCamera(1, 1, 3000);
        const engine::Pixels screen = RenderAndGrab();
        EXPECT_TRUE(Near(At(screen, 400, 300), Rgb{127, 0, 127}, 40)) << width << "x" << height;
        DeleteObject(1);
        DeleteImage(1);
    }
}

TEST_F(RendererTest, BackFacesAreCulledUnlessCullingIsOff) {
    Tile(1, 0, 0, 0, 100, kGreen);
    PositionCamera(0, 0, -100);
    PointCamera(0, 0, 0);
    EXPECT_TRUE(Near(At(RenderAndGrab(), 400, 300), kGreen)) << "front face from above";
    PositionCamera(0, 0, 100);
    PointCamera(0, 0, 0);
    EXPECT_TRUE(Near(At(RenderAndGrab(), 400, 300), kBlack)) << "back face from below";
    SetObjectCull(1, 0);
    EXPECT_TRUE(Near(At(RenderAndGrab(), 400, 300), kGreen)) << "culling off";
}

TEST_F(RendererTest, LightingFollowsAmbientLightsEmissiveAndLightingOff) {
    MakeObjectPlane(1, 100, 100);
    ColorObject(1, MakeRgb(255, 255, 255));
    PositionCamera(0, 0, -100);
    PointCamera(0, 0, 0);
    struct Case {
        const char* what;
        std::function<void()> setUp;
        Rgb expected;
    };
    const Case cases[] = {
        {"full ambient", [] { SetAmbientLight(100); }, kWhite},
        {"light from below, no ambient",
         [] {
             SetAmbientLight(0);
             SetPointLight(0, 0, 0, 50);
         },
         kBlack},
        // Lit per vertex: each corner is 212 units from the light, at 0.94 of full incidence.
        {"point light above", [] { SetPointLight(0, 0, 0, -200); }, {189, 189, 189}},
        {"green ambient only",
         [] {
             SetPointLight(0, 0, 0, 50);
             SetAmbientLight(100);
             SetAmbientLightColor(MakeRgb(0, 255, 0));
         },
         kGreen},
        {"emissive adds without light",
         [] {
             SetAmbientLight(0);
             SetObjectEmissive(1, MakeRgb(100, 0, 0));
         },
         {100, 0, 0}},
        {"lighting off shows the full colour", [] { SetObjectLight(1, 0); }, kWhite},
    };
    for (const Case& c : cases) {
        c.setUp();
        EXPECT_TRUE(Near(At(RenderAndGrab(), 400, 300), c.expected, 14)) << c.what;
    }
}

TEST_F(RendererTest, DirectionalLightZeroLightsAFloorFromAbove) {
    MakeObjectPlane(1, 100, 100);
    SetAmbientLight(0);
    PositionCamera(0, 0, -100);
    PointCamera(0, 0, 0);
    const Rgb lit = At(RenderAndGrab(), 400, 300);
    EXPECT_GT(lit[0], 150);
    EXPECT_LT(lit[0], 255);
}

TEST_F(RendererTest, TransparencyBlendsAndTheColourKeyCutsOut) {
    Tile(1, 0, 0, 0, 200, kRed);
    // Blue, half transparent, nearer the camera.
    Tile(2, -50, 0, -5, 80, kBlue);
    SetObjectTransparency(2, 1);
    SetObjectAlphaFactor(2, 50);
    // Left half keyed out, right half opaque green.
    MakeImage(3, 64, 64, [](int x, int) {
        return x < 32 ? std::array<uint8_t, 4>{255, 0, 255, 0}
                      : std::array<uint8_t, 4>{0, 255, 0, 255};
    });
    MakeObjectPlane(3, 80, 80);
    PositionObject(3, 50, 0, -5);
    TextureObject(3, 3);
    SetObjectLight(3, 0);
    PositionCamera(0, 0, -150);
    PointCamera(0, 0, 0);
    const engine::Pixels screen = RenderAndGrab();
    const Rgb mixed = At(screen, 400 - 70, 300);
    EXPECT_TRUE(Near(mixed, {128, 0, 127}, 20));
    EXPECT_TRUE(Near(At(screen, 400 + 100, 300), kRed)) << "keyed-out half shows what is behind";
    EXPECT_TRUE(Near(At(screen, 400 + 240, 300), kGreen));
}

// A beam around a figure: a translucent box whose centre lies farther from the camera than the
// box inside it. What is inside a translucent object shows through it, whatever the order of
// their centres.
TEST_F(RendererTest, WhatLiesInsideATranslucentBoxShowsThroughIt) {
    struct Case {
        const char* what;
        std::function<void(int)> setUpInner;
        Rgb expected;
    };
    const Case cases[] = {
        // Opaque red first, then half of the blue front face over it.
        {"opaque", [](int) {}, {128, 0, 128}},
        {"blended with only opaque texels, as the figures are",
         [](int id) { SetObjectTransparency(id, 1); },
         {128, 0, 128}},
        // The blue front face over black first, then 60 % red over that.
        {"translucent", [](int id) { SetObjectAlphaFactor(id, 60); }, {153, 0, 51}},
    };
    PositionCamera(0, 0, -150);
    PointCamera(0, 0, 0);
    for (const Case& c : cases) {
        MakeObjectBox(1, 100, 100, 100);  // its front face at z -30
        PositionObject(1, 0, 0, 20);
        ColorObject(1, MakeRgb(0, 0, 255));
        SetObjectLight(1, 0);
        SetObjectTransparency(1, 1);
        SetObjectAlphaFactor(1, 50);
        MakeObjectBox(2, 40, 40, 40);  // wholly inside, its front face at z -20
        ColorObject(2, MakeRgb(255, 0, 0));
        SetObjectLight(2, 0);
        c.setUpInner(2);
        const engine::Pixels screen = RenderAndGrab();
        EXPECT_TRUE(Near(At(screen, 400, 300), c.expected, 14)) << c.what;
        EXPECT_TRUE(Near(At(screen, 400 + 150, 300), {0, 0, 128}, 14))
            << c.what << ": the outer box alone";
    }
}

TEST_F(RendererTest, InstancesShowTheSourceModelAtTheirOwnPlace) {
    Tile(1, -60, 0, 0, 40, kYellow);
    InstanceObject(2, 1);
    PositionObject(2, 60, 0, 0);
    PositionCamera(0, 0, -150);
    PointCamera(0, 0, 0);
    const engine::Pixels screen = RenderAndGrab();
    const int offset = 200;  // 60 units at this distance
    EXPECT_TRUE(Near(At(screen, 400 - offset, 300), kYellow));
    EXPECT_TRUE(Near(At(screen, 400 + offset, 300), kYellow));
    EXPECT_TRUE(Near(At(screen, 400, 300), kBlack));
}

TEST_F(RendererTest, HiddenObjectsAndPrimitivesOfEveryKind) {
    MakeObjectBox(1, 40, 40, 40);
    PositionObject(1, -80, 0, 0);
    MakeObjectSphere(2, 40);
    MakeObjectCylinder(3, 40);
    RotateObject(3, 90, 0, 0);
    PositionObject(3, 80, 0, 0);
    MakeObjectPlane(4, 40, 40);
    PositionObject(4, 0, 80, 0);
    HideObject(4);
    for (int id = 1; id <= 4; ++id)
        SetObjectLight(id, 0);
    PositionCamera(0, 0, -200);
    PointCamera(0, 0, 0);
    const engine::Pixels screen = RenderAndGrab();
    for (int x : {400 - 200, 400, 400 + 200})
        EXPECT_TRUE(Near(At(screen, x, 300), kWhite)) << x;
    EXPECT_TRUE(Near(At(screen, 400, 300 - 200), kBlack)) << "hidden plane";
}

// The sky sphere as the game sets it up: turned (90, 0, 0), culling off, the camera inside.
// Up is -z in this world: the picture's top half lies overhead, its bottom half below.
TEST_F(RendererTest, SkySphereShowsThePicturesTopOverhead) {
    MakeImage(1, 64, 64, [](int, int y) {
        return y < 32 ? std::array<uint8_t, 4>{255, 0, 0, 255}
                      : std::array<uint8_t, 4>{0, 0, 255, 255};
    });
    MakeObjectSphere(1, 700);
    RotateObject(1, 90, 0, 0);
    SetObjectCull(1, 0);
    SetObjectTextureMode(1, 1, 0);
    TextureObject(1, 1);
    SetObjectLight(1, 0);
    SetCameraRange(1, 1000);
    PositionCamera(0, 0, 0);
    PointCamera(0, 0, -100);
    EXPECT_TRUE(Near(At(RenderAndGrab(), 400, 300), kRed)) << "looking up";
    PointCamera(0, 0, 100);
    EXPECT_TRUE(Near(At(RenderAndGrab(), 400, 300), kBlue)) << "looking down";
    // Looking along the horizon, the sky is in the upper half of the screen.
    PointCamera(0, 100, 0);
    const engine::Pixels screen = RenderAndGrab();
    EXPECT_TRUE(Near(At(screen, 400, 100), kRed)) << "above the horizon";
    EXPECT_TRUE(Near(At(screen, 400, 500), kBlue)) << "below the horizon";
}

// A large mesh is drawn only in the runs of triangles that can be seen: around the camera, with a
// floor hiding part of it, every pixel must still show the sphere or the floor, whichever way
// the camera looks.
TEST_F(RendererTest, ASphereAroundTheCameraCoversTheViewWhereverItLooks) {
    MakeObjectSphere(1, 700);
    SetObjectCull(1, 0);
    ColorObject(1, MakeRgb(255, 0, 0));
    SetObjectLight(1, 0);
    Tile(2, 0, 0, 20, 400, kGreen);  // 20 below the camera
    SetCameraRange(1, 1000);
    PositionCamera(0, 0, 0);
    const struct {
        float x, y, z;
        const char* way;
    } looks[] = {{0, 100, 0, "along the horizon"}, {0, -100, 30, "down, behind"},
                 {100, 0, -40, "up, to the side"}, {0, 5, 100, "straight down"},
                 {0, 5, -100, "straight up"},      {-70, 70, 60, "down, across"}};
    for (const auto& look : looks) {
        PointCamera(look.x, look.y, look.z);
        const engine::Pixels screen = RenderAndGrab();
        int uncovered = 0;
        for (int y = 0; y < 600; y += 4)
            for (int x = 0; x < 800; x += 4)
                if (!Near(At(screen, x, y), kRed) && !Near(At(screen, x, y), kGreen)) ++uncovered;
        EXPECT_EQ(uncovered, 0) << look.way;
    }
}

// A box whose node moves from x = -100 at frame 0 to x = 100 at frame 10, either as the mesh's
// own node or through a bone.
std::shared_ptr<engine::Model> SlidingBox(bool skinned) {
    auto model = engine::MakeBoxModel(30, 30, 2);
    engine::Mesh& mesh = model->meshes[0];
    model->nodes.push_back(engine::Node{"slide", 0, engine::Mat4{}, 0});
    engine::Channel channel;
    channel.position = {{0, {-100, 0, 0}}, {10, {100, 0, 0}}};
    model->channels.push_back(channel);
    model->frameCount = 10;
    if (skinned) {
        const size_t vertices = mesh.positions.size() / 3;
        mesh.boneIds.assign(vertices * 4, 0);
        mesh.boneWeights.assign(vertices * 4, 0.0f);
        for (size_t v = 0; v < vertices; ++v)
            mesh.boneWeights[v * 4] = 1;
        model->bones.push_back(engine::Bone{1, engine::Mat4{}});
    } else {
        mesh.node = 1;
    }
    return model;
}

// Object `id` as an unlit sliding box.
void MakeSlidingBox(int id, bool skinned) {
    engine::Object& object = *engine::GetState().objects.Make(id);
    object = engine::Object{};
    object.exists = true;
    object.model = SlidingBox(skinned);
    SetObjectLight(id, 0);
}

TEST_F(RendererTest, ObjectsShowTheirPoseAtTheCurrentFrame) {
    for (bool skinned : {false, true}) {
        MakeSlidingBox(1, skinned);
        PositionCamera(0, 0, -300);
        PointCamera(0, 0, 0);
        SetObjectFrame(1, 0);
        engine::Pixels screen = RenderAndGrab();
        EXPECT_TRUE(Near(At(screen, 400 - 167, 300), kWhite)) << "frame 0, skinned " << skinned;
        EXPECT_TRUE(Near(At(screen, 400 + 167, 300), kBlack)) << "frame 0, skinned " << skinned;
        SetObjectFrame(1, 10);
        screen = RenderAndGrab();
        EXPECT_TRUE(Near(At(screen, 400 + 167, 300), kWhite)) << "frame 10, skinned " << skinned;
        EXPECT_TRUE(Near(At(screen, 400 - 167, 300), kBlack)) << "frame 10, skinned " << skinned;
    }
}

// Where the pose puts the mesh decides whether it can be seen, not where the object is placed:
// placed wholly out of view, or under a floor, the box shows where frame 10 moves it (100 to
// the right), whether its own node or a bone moves it (a skinned mesh is never left out).
TEST_F(RendererTest, AnObjectShowsWhereItsPoseBringsItWhereverItIsPlaced) {
    struct Case {
        const char* where;
        float x, z, cameraDistance;
        int shownAt;  // the screen x of the posed box
    };
    const Case cases[] = {
        {"out of view", -300, 0, 300, 400 - 333},
        {"under the floor", -300, 30, 500, 400 - 189},
    };
    for (const Case& c : cases)
        for (bool skinned : {false, true}) {
            MakeSlidingBox(1, skinned);
            PositionObject(1, c.x, 0, c.z);
            SetObjectFrame(1, 10);
            Tile(2, -300, 0, 0, 100, kGreen);  // over the place, not the pose
            PositionCamera(0, 0, -c.cameraDistance);
            PointCamera(0, 0, 0);
            EXPECT_TRUE(Near(At(RenderAndGrab(), c.shownAt, 300), kWhite))
                << c.where << ", skinned " << skinned;
        }
}

// A floor whose part under the camera lies nearer than the near plane is not drawn there: a box
// under the floor that is seen only through that part shows.
TEST_F(RendererTest, AFloorHidesNothingWhereTheNearPlaneCutsItAway) {
    Tile(1, 0, 0, 0, 1000, kGreen);
    MakeObjectBox(2, 10, 10, 10);
    PositionObject(2, 0, 30, 40);  // seen 45 degrees down through the floor 10 ahead
    ColorObject(2, MakeRgb(255, 0, 0));
    SetObjectLight(2, 0);
    SetObjectCull(2, 0);
    SetCameraRange(40, 3000);
    PositionCamera(0, 0, -20);
    PointCamera(0, 100, 80);
    const engine::Pixels screen = RenderAndGrab();
    int red = 0;
    for (int y = 420; y < 520; ++y)
        for (int x = 360; x < 440; ++x)
            red += Near(At(screen, x, y), kRed) ? 1 : 0;
    EXPECT_GT(red, 0);
}

// A green floor tile facing up (-z) at z 0, seen from above and from below, with things under
// it, through it and in its plane. From 300 away, 100 units are 167 pixels.
TEST_F(RendererTest, WhatAFloorHidesStaysHiddenAndWhatItDoesNotShows) {
    Tile(1, 0, 0, 0, 300, kGreen);
    MakeObjectBox(2, 40, 40, 40);  // wholly under the floor
    PositionObject(2, -100, 0, 30);
    ColorObject(2, MakeRgb(255, 0, 0));
    SetObjectLight(2, 0);
    SetObjectCull(2, 0);
    MakeObjectBox(3, 40, 40, 40);  // half through it
    PositionObject(3, 100, 0, 0);
    ColorObject(3, MakeRgb(0, 0, 255));
    SetObjectLight(3, 0);
    Tile(4, 0, 0, 0, 40, kRed);  // a translucent mark in the floor's plane, as a shadow is
    SetObjectAlphaFactor(4, 50);
    PositionCamera(0, 0, -300);
    PointCamera(0, 0, 0);
    engine::Pixels screen = RenderAndGrab();
    EXPECT_TRUE(Near(At(screen, 400 - 167, 300), kGreen)) << "under the floor";
    EXPECT_TRUE(Near(At(screen, 400 + 167, 300), kBlue)) << "through the floor";
    EXPECT_TRUE(Near(At(screen, 400, 300), {128, 128, 0}, 14)) << "mark on the floor";
    // From below the floor's back faces are culled: it hides nothing.
    PositionObject(2, -100, 0, -30);
    PositionCamera(0, 0, 300);
    PointCamera(0, 0, 0);
    screen = RenderAndGrab();
    EXPECT_TRUE(Near(At(screen, 400 - 167, 300), kRed) || Near(At(screen, 400 + 167, 300), kRed))
        << "over the floor, from below";
}

// A red tile a hair off a green floor, seen from straight above: wherever the depth buffer can
// tell the two apart, or cannot and lets the later draw win, some of the tile shows. At 100
// units the buffer's step is about 0.0006; at 1000 it is about 0.06.
TEST_F(RendererTest, ATileAHairOffAFloorShowsWhereTheDepthBufferLetsIt) {
    struct Case {
        const char* what;
        float offset;  // the tile's height over the floor; < 0: under it
        float distance;
        bool cutOut;  // drawn after every plain opaque object, so after the floor
    };
    const Case cases[] = {
        {"just above, drawn before the floor", 0.005f, 100, false},
        {"just under, drawn after it, within a step", -0.03f, 1000, true},
    };
    // Red with one keyed-out texel in a corner, for the cut-out tile.
    MakeImage(5, 16, 16, [](int x, int y) {
        return std::array<uint8_t, 4>{255, 0, 0, static_cast<uint8_t>(x + y == 0 ? 0 : 255)};
    });
    for (const Case& c : cases) {
        Tile(1, 0, 0, 0, 5000, kGreen);
        Tile(2, 0, 0, -c.offset, c.distance / 5, kRed);
        if (c.cutOut) TextureObject(2, 5);
        PositionCamera(0, 0, -c.distance);
        PointCamera(0, 0, 0);
        const engine::Pixels screen = RenderAndGrab();
        int red = 0;
        for (int y = 280; y < 320; ++y)
            for (int x = 380; x < 420; ++x)
                red += Near(At(screen, x, y), kRed) ? 1 : 0;
        EXPECT_GT(red, 0) << c.what;
        DeleteObject(1);
        DeleteObject(2);
    }
}

// A 300 x 300 floor facing up whose second triangle repeats the first: it covers only the half
// towards +x, +y, and a box under its open half shows through it.
TEST_F(RendererTest, AFloorWithADoubledTriangleHidesOnlyWhatItCovers) {
    engine::Object& floor = *engine::GetState().objects.Make(1);
    floor = engine::Object{};
    floor.exists = true;
    floor.model = engine::MakePlaneModel(300, 300);
    engine::Mesh& mesh = floor.model->meshes[0];
    mesh.indices.resize(6);
    std::copy_n(mesh.indices.begin(), 3, mesh.indices.begin() + 3);
    ColorObject(1, MakeRgb(0, 255, 0));
    SetObjectLight(1, 0);
    MakeObjectBox(2, 40, 40, 40);
    PositionObject(2, -100, -100, 30);  // under the open half
    ColorObject(2, MakeRgb(255, 0, 0));
    SetObjectLight(2, 0);
    SetObjectCull(2, 0);
    PositionCamera(0, 0, -300);
    PointCamera(0, 0, 0);
    const engine::Pixels screen = RenderAndGrab();
    EXPECT_TRUE(Near(At(screen, 400 + 167, 300 - 167), kGreen)) << "the covered half";
    EXPECT_TRUE(Near(At(screen, 400 - 160, 300 + 160), kRed)) << "under the open half";
}

// A red tile in a green floor's plane, nearer in the sort than the floor, but drawn after it:
// the floor draws as an instance with a tile like it that is nearer still. Drawn last at equal
// depth, the red tile shows.
TEST_F(RendererTest, ATileInAFloorsPlaneDrawnAfterItShows) {
    Tile(1, 60, 0, -200, 300, kGreen);  // like the floor but small, to the right and nearer
    ScaleObject(1, 10, 10, 10);
    Tile(2, 0, 0, 0, 100, kRed);
    Tile(3, 0, 0, 0, 300, kGreen);
    PositionCamera(0, 0, -300);
    PointCamera(0, 0, 0);
    EXPECT_TRUE(Near(At(RenderAndGrab(), 400, 300), kRed));
}

TEST_F(RendererTest, ParticlesGlowWithTheirPicture) {
    MakeSolidImage(7, 8, 8, {255, 128, 0, 255});
    CreateParticles(1, 7, 50, 2);
    SetParticleEmissions(1, 10);
    SetParticleLife(1, 100);
    PositionCamera(0, 0, -60);
    PointCamera(0, 0, 0);
    for (int i = 0; i < 3; ++i)
        RenderFrame();
    const Rgb centre = Mean(Grab(), 380, 280, 420, 320);
    EXPECT_GT(centre[0], 100);
    EXPECT_GT(centre[1], 40);
}

TEST_F(RendererTest, CameraViewBoundsOnlyTheThreeDPass) {
    Tile(1, 0, 0, 0, 1000, kRed);
    PositionCamera(0, 0, -100);
    PointCamera(0, 0, 0);
    SetCameraView(0, 0, 400, 600);
    engine::Pixels screen = RenderAndGrab();
    EXPECT_TRUE(Near(At(screen, 200, 300), kRed));
    EXPECT_TRUE(Near(At(screen, 600, 300), kBlack));

    SetCameraView(0, 0, 1, 1);
    RenderFrame();
    SetInk(MakeRgb(0, 255, 0), 0);
    DrawBox(700, 500, 800, 600);
    screen = Grab();
    EXPECT_TRUE(Near(At(screen, 200, 300), kBlack)) << "3D view hidden";
    EXPECT_TRUE(Near(At(screen, 750, 550), kGreen)) << "2D still covers the whole screen";
}

// The 3D view is drawn when the screen is built, from what the last pass saw: later changes to
// the objects wait for the next pass.
TEST_F(RendererTest, TheViewShowsWhatTheLastPassSawUntilAnotherDraws) {
    DisableBackdrop();
    Tile(1, 0, 0, 0, 1000, kRed);
    PositionCamera(0, 0, -100);
    PointCamera(0, 0, 0);
    RenderFrame();
    ColorObject(1, MakeRgb(0, 255, 0));
    EXPECT_TRUE(Near(At(Grab(), 400, 300), kRed)) << "the change waits for the next pass";
    RenderFrame();
    EXPECT_TRUE(Near(At(Grab(), 400, 300), kGreen));
}

// A pass with nothing to draw keeps the last view only without the backdrop, and only while the
// view rectangle and the objects shown are those it showed.
TEST_F(RendererTest, APassWithNothingToDrawKeepsTheViewOnlyWhileTheSceneIsTheSame) {
    struct Case {
        const char* what;
        std::function<void()> change;
        Rgb expected;
    };
    const Case cases[] = {
        {"the camera turned away", [] { PointCamera(0, 0, -200); }, kRed},
        {"the camera turned away, with the backdrop",
         [] {
             engine::GetState().display.backdrop = true;
             PointCamera(0, 0, -200);
         },
         kBlack},
        {"everything hidden in a new view rectangle",
         [] {
             HideObject(1);
             SetCameraView(0, 0, 400, 300);
         },
         kBlack},
        {"the object hidden", [] { HideObject(1); }, kBlack},
        {"the object gone", [] { DeleteObject(1); }, kBlack},
        {"another object instead",
         [] {
             DeleteObject(1);
             Tile(2, 0, 0, 0, 10, kBlue);
             PositionObject(2, 0, 0, -500);  // behind the camera
         },
         kBlack},
    };
    for (const Case& c : cases) {
        engine::GetState().display.backdrop = false;
        SetCameraView(0, 0, 800, 600);
        Tile(1, 0, 0, 0, 1000, kRed);
        PositionCamera(0, 0, -100);
        PointCamera(0, 0, 0);
        RenderFrame();
        c.change();
        for (int frame = 0; frame < 2; ++frame) {
            RenderFrame();
            const engine::Pixels screen = Grab();
            EXPECT_TRUE(Near(At(screen, 400, 300), c.expected)) << c.what << ", frame " << frame;
            EXPECT_TRUE(Near(At(screen, 200, 150), c.expected)) << c.what << ", frame " << frame;
        }
        DeleteObject(1);
        DeleteObject(2);
    }
}

TEST_F(RendererTest, TwoDOperationsDrawInOrderOverTheThreeDView) {
    Tile(1, 0, 0, 0, 1000, kRed);
    PositionCamera(0, 0, -100);
    PointCamera(0, 0, 0);
    RenderFrame();
    SetInk(MakeRgb(0, 0, 255), 0);
    DrawBox(0, 0, 100, 100);
    MakeImage(2, 50, 50, [](int x, int) {
        return x < 25 ? std::array<uint8_t, 4>{0, 255, 0, 0}
                      : std::array<uint8_t, 4>{0, 255, 0, 255};
    });
    PasteImage(2, 50, 50, 1);   // left half transparent: the box and the 3D view show through
    PasteImage(2, 200, 50, 0);  // opaque: all green
    engine::Pixels screen = Grab();
    EXPECT_TRUE(Near(At(screen, 20, 20), kBlue));
    EXPECT_TRUE(Near(At(screen, 60, 60), kBlue));
    EXPECT_TRUE(Near(At(screen, 90, 60), kGreen));
    EXPECT_TRUE(Near(At(screen, 210, 60), kGreen));
    EXPECT_TRUE(Near(At(screen, 400, 300), kRed));

    ClearScreenColor(MakeRgb(255, 255, 0));  // covers the 3D view and what came before
    screen = Grab();
    EXPECT_TRUE(Near(At(screen, 20, 20), kYellow));
    EXPECT_TRUE(Near(At(screen, 400, 300), kYellow));
}

// Only the part of the 3D view that a frame pasted over it leaves see-through is drawn; every
// pixel of that part must still show the view (or blend with it), in a whole view and in one
// that is part of the screen, and nothing of the view shows under the frame's opaque texels.
TEST_F(RendererTest, TheViewShowsThroughTheSeeThroughPartOfAFrameOverIt) {
    struct Case {
        int viewX1, viewY1, viewX2, viewY2;  // the camera's view; the frame covers just that
        int holeX1, holeY1, holeX2, holeY2;  // in the frame, cut out
    };
    for (const Case& c :
         {Case{0, 0, 800, 600, 101, 57, 350, 420}, Case{120, 90, 520, 390, 13, 29, 371, 280}}) {
        Tile(1, 0, 0, 0, 5000, kRed);
        PositionCamera(0, 0, -100);
        PointCamera(0, 0, 0);
        SetCameraView(c.viewX1, c.viewY1, c.viewX2, c.viewY2);
        // Opaque blue, with the hole cut out and one half-transparent texel at its lower right.
        const auto texel = [&c](int x, int y) -> std::array<uint8_t, 4> {
            if (x == c.holeX2 - 1 && y == c.holeY2 - 1) return {0, 0, 255, 128};
            const bool hole = x >= c.holeX1 && x < c.holeX2 - 1 && y >= c.holeY1 && y < c.holeY2;
            return {0, 0, 255, static_cast<uint8_t>(hole ? 0 : 255)};
        };
        MakeImage(2, c.viewX2 - c.viewX1, c.viewY2 - c.viewY1, texel);
        RenderFrame();
        PasteImage(2, c.viewX1, c.viewY1, 1);
        const engine::Pixels screen = Grab();
        int wrong = 0;
        for (int y = c.viewY1; y < c.viewY2; ++y)
            for (int x = c.viewX1; x < c.viewX2; ++x) {
                const auto t = texel(x - c.viewX1, y - c.viewY1);
                const Rgb expected = t[3] == 0 ? kRed : t[3] == 255 ? kBlue : Rgb{127, 0, 128};
                if (!Near(At(screen, x, y), expected, 3)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "view " << c.viewX1 << "," << c.viewY1;
        DeleteImage(2);
        DeleteObject(1);
    }
}

// A large picture with cut-out texels is drawn in pieces; every texel must land where it did
// when the picture was drawn whole, with the seams between pieces neither doubled nor lost.
TEST_F(RendererTest, ALargeCutOutPictureShowsEveryTexelInPlace) {
    constexpr int kWidth = 300, kHeight = 270, kLeft = 13, kTop = 7;
    // Cut out on the left and in a hole, half transparent in the lower right, opaque elsewhere
    // with a colour that tells the texel.
    const auto texel = [](int x, int y) -> std::array<uint8_t, 4> {
        const bool cut = x < 70 || (x > 100 && x < 140 && y > 40 && y < 90);
        const uint8_t alpha = cut ? 0 : (x >= 200 && y >= 200 ? 128 : 255);
        return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, alpha};
    };
    SetInk(MakeRgb(0, 0, 255), 0);
    DrawBox(0, 0, 800, 600);
    MakeImage(2, kWidth, kHeight, texel);
    PasteImage(2, kLeft, kTop, 1);
    const engine::Pixels screen = Grab();
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const auto t = texel(x, y);
            const float a = t[3] / 255.0f;
            const Rgb expected{static_cast<uint8_t>(t[0] * a), static_cast<uint8_t>(t[1] * a),
                               static_cast<uint8_t>(255 * (1 - a) + 0.5f)};
            if (!Near(At(screen, kLeft + x, kTop + y), expected, 2)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(RendererTest, PresentedFramesShowSpritesAndAreWrittenAsScreenshots) {
    // A backend of its own, reading the screenshot settings at start.
    engine::ResetEngine(nullptr);
    backend_.reset();
    const std::filesystem::path folder =
        std::filesystem::path(VANTORRA_BUILD_DIR) / "sdl_test_shots";
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder / "screenshot_2.png");
    setenv("VANTORRA_SCREENSHOT_FRAMES", "2", 1);
    setenv("VANTORRA_SCREENSHOT_DIR", folder.c_str(), 1);
    setenv("VANTORRA_QUIT_AFTER_FRAMES", "3", 1);
    backend_ = std::make_unique<engine::SdlBackend>();
    unsetenv("VANTORRA_SCREENSHOT_FRAMES");
    unsetenv("VANTORRA_SCREENSHOT_DIR");
    unsetenv("VANTORRA_QUIT_AFTER_FRAMES");
    engine::ResetEngine(backend_.get());
    SetDisplayMode(800, 600, 32);
    SetSyncRate(0);

    MakeSolidImage(1, 100, 20, {255, 255, 255, 255});
    MakeSolidImage(2, 60, 60, {0, 0, 255, 255});
    MakeSolidImage(3, 60, 60, {255, 255, 0, 255});
    PlaceSprite(1, 300, 100, 1);
    RotateSprite(1, 90);  // clockwise about its top-left corner: x 280..300, y 100..200
    PlaceSprite(3, 520, 300, 3);
    PlaceSprite(2, 500, 300, 2);  // created later: drawn over sprite 3
    PlaceSprite(4, 100, 400, 1);
    SetSpriteAlpha(4, 128);
    PlaceSprite(5, 100, 500, 1);
    HideSprite(5);
    EXPECT_TRUE(Near(At(Grab(), 290, 150), kBlack)) << "grabs leave the sprites out";
    Sync();
    Sync();
    EXPECT_EQ(CheckAppRunning(), 1);
    Sync();
    EXPECT_EQ(CheckAppRunning(), 0) << "ends after the third frame";

    int width = 0, height = 0, channels = 0;
    unsigned char* png =
        stbi_load((folder / "screenshot_2.png").c_str(), &width, &height, &channels, 3);
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 600);
    const auto pixel = [&](int x, int y) {
        const unsigned char* p = &png[(static_cast<size_t>(y) * width + x) * 3];
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_TRUE(Near(pixel(290, 150), kWhite)) << "turned sprite";
    EXPECT_TRUE(Near(pixel(350, 110), kBlack)) << "where it lay before turning";
    EXPECT_TRUE(Near(pixel(540, 330), kBlue)) << "later sprite on top";
    EXPECT_TRUE(Near(pixel(570, 330), kYellow));
    EXPECT_TRUE(Near(pixel(150, 410), {128, 128, 128}, 3)) << "alpha 128";
    EXPECT_TRUE(Near(pixel(150, 510), kBlack)) << "hidden sprite";
    stbi_image_free(png);
}

}  // namespace
}  // namespace vantorra_test
