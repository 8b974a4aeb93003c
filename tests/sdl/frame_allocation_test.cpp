// A frame of a running scene allocates nothing once its models and pictures are on the GPU.
#include <atomic>
#include <cstdlib>
#include <new>

#include "sdl/sdl_fixture.h"

// The replacements pair malloc with free, which GCC cannot see through once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counts every allocation of this test program. Every form of new and delete is replaced, so
// that memory taken by one form and given back by another (libraries do both) stays on malloc.
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace vantorra_test {
namespace {

using FrameAllocationTest = SdlTest;

TEST_F(FrameAllocationTest, SteadyFramesAllocateNothing) {
    MakeSolidImage(1, 64, 64, {200, 100, 50, 255});
    MakeSolidImage(2, 800, 600, {0, 0, 0, 0});
    MakeSolidImage(3, 32, 32, {255, 255, 255, 255});
    MakeObjectSphere(1, 700);
    SetObjectCull(1, 0);
    TextureObject(1, 1);
    for (int i = 0; i < 100; ++i) {
        MakeObjectBox(10 + i, 20, 20, 20);
        PositionObject(10 + i, (i % 10) * 20.0f, (i / 10) * 20.0f, -10);
        TextureObject(10 + i, 1);
        if (i % 3 == 0) SetObjectTransparency(10 + i, 1);
    }
    CreateParticles(1, 3, 100, 5);
    SetParticleEmissions(1, 5);
    PlaceSprite(1, 10, 10, 3);
    PlaceSprite(2, 100, 10, 3);
    SetSpriteAlpha(2, 100);
    PositionCamera(100, -100, -200);
    PointCamera(100, 100, 0);
    const auto frame = [] {
        PasteImage(2, 0, 0, 1);
        PasteImage(3, 300, 300, 0);
        SetInk(MakeRgb(255, 0, 0), 0);
        DrawBox(0, 0, 10, 10);
        Sync();
    };
    for (int i = 0; i < 5; ++i)
        frame();
    const long before = g_allocations.load();
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(g_allocations.load() - before, 0);
}

}  // namespace
}  // namespace vantorra_test
