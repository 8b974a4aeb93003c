// A test of the real backend: a private X server, a fresh SdlBackend with an 800x600 picture and
// a fresh engine on it, and helpers to build pictures and read the screen back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "core/state.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/sdl_backend.h"
#include "sdl/xvfb_display.h"

namespace vantorra_test {

using Rgb = std::array<int, 3>;

class SdlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!XvfbDisplay::Ensure()) GTEST_SKIP() << "no X server (Xvfb) available";
        backend_ = std::make_unique<engine::SdlBackend>();
        engine::ResetEngine(backend_.get());
        SetDisplayMode(800, 600, 32);
        SetWindowSize(800, 600);
        SetSyncRate(0);  // frames as fast as they come
    }
    void TearDown() override {
        engine::ResetEngine(nullptr);
        backend_.reset();
    }

    // Makes image `id` of width x height with the colour that `paint(x, y)` gives (RGBA).
    static void MakeImage(int id, int width, int height,
                          const std::function<std::array<uint8_t, 4>(int, int)>& paint) {
        engine::Image& image = *engine::GetState().images.Make(id);
        image.exists = true;
        image.pixels.width = width;
        image.pixels.height = height;
        image.pixels.rgba.resize(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const auto c = paint(x, y);
                std::copy(c.begin(), c.end(),
                          &image.pixels.rgba[(static_cast<size_t>(y) * width + x) * 4]);
            }
        ++image.version;
    }
    static void MakeSolidImage(int id, int width, int height, std::array<uint8_t, 4> color) {
        MakeImage(id, width, height, [color](int, int) { return color; });
    }

    // What the screen shows now (3D view and 2D drawn so far, no sprites), through GetImage.
    static engine::Pixels Grab() {
        GetImage(kGrabImage, 0, 0, 800, 600, 0);
        engine::Pixels pixels = engine::GetState().images.Find(kGrabImage)->pixels;
        DeleteImage(kGrabImage);
        return pixels;
    }

    // The mean colour of x1 <= x < x2, y1 <= y < y2.
    static Rgb Mean(const engine::Pixels& pixels, int x1, int y1, int x2, int y2) {
        long sum[3] = {0, 0, 0};
        long count = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) {
                const uint8_t* p = &pixels.rgba[(static_cast<size_t>(y) * pixels.width + x) * 4];
                for (int k = 0; k < 3; ++k)
                    sum[k] += p[k];
                ++count;
            }
        if (count == 0) return {0, 0, 0};
        return {static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count),
                static_cast<int>(sum[2] / count)};
    }
    static Rgb At(const engine::Pixels& pixels, int x, int y) {
        return Mean(pixels, x, y, x + 1, y + 1);
    }

    static constexpr int kGrabImage = 999;
    std::unique_ptr<engine::SdlBackend> backend_;
};

// Colours compare within a tolerance per channel.
inline ::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance = 12) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(actual[k] - expected[k]) > tolerance)
            return ::testing::AssertionFailure()
                   << "colour (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                   << ") is not near (" << expected[0] << ", " << expected[1] << ", " << expected[2]
                   << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace vantorra_test
