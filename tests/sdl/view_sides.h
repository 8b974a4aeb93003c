// Looking at an object at the origin from every side, lit from the camera, and comparing the
// pictures seen with back faces culled and without.
#pragma once

#include <initializer_list>
#include <utility>

#include "sdl/sdl_fixture.h"

namespace vantorra_test {

struct Side {
    float x, y, z;
    const char* name;
};
inline constexpr Side kAxisSides[] = {{1, 0, 0, "+x"},  {-1, 0, 0, "-x"}, {0, 1, 0, "+y"},
                                      {0, -1, 0, "-y"}, {0, 0, 1, "+z"},  {0, 0, -1, "-z"}};

class ViewSidesTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(backend_->HasRenderer());
    }
    // The camera `distance` from the origin on `side`, looking at the origin.
    static void LookFrom(const Side& side, float distance) {
        PositionCamera(side.x * distance, side.y * distance, side.z * distance);
        PointCamera(0, 0, 0);
    }
    // How many pixels (every second one each way) differ between two pictures, beyond a
    // rounding difference.
    static int DifferingPixels(const engine::Pixels& a, const engine::Pixels& b) {
        int differing = 0;
        for (int y = 0; y < a.height; y += 2)
            for (int x = 0; x < a.width; x += 2)
                if (!Near(At(a, x, y), At(b, x, y), 2)) ++differing;
        return differing;
    }
    // Object 1 red, seen and lit from 150 away on `side`: the picture with the back faces of
    // the objects `ids` culled, and the one with culling off.
    static std::pair<engine::Pixels, engine::Pixels> CulledAndWhole(
        const Side& side, std::initializer_list<int> ids) {
        ColorObject(1, MakeRgb(255, 0, 0));
        LookFrom(side, 150);
        SetPointLight(0, side.x * 150, side.y * 150, side.z * 150);
        RenderFrame();
        engine::Pixels culled = Grab();
        for (const int id : ids)
            SetObjectCull(id, 0);
        RenderFrame();
        return {std::move(culled), Grab()};
    }
};

}  // namespace vantorra_test
