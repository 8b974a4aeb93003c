// What the 3D pass may take as a flat rectangle that hides what lies behind it: meshes built
// here, no window needed.
#include "engine/sdl/visibility.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantorra_test {
namespace {

// A mesh in the x-y plane from corners (x, y) and triangles of corner numbers.
engine::Mesh FlatMesh(const std::vector<std::array<float, 2>>& corners,
                      const std::vector<uint32_t>& indices) {
    engine::Mesh mesh;
    for (const auto& [x, y] : corners)
        mesh.positions.insert(mesh.positions.end(), {x, y, 0});
    mesh.indices = indices;
    return mesh;
}

TEST(FlatRectangle, OnlyTrianglesThatCoverTheRectangleOnceOverMakeOne) {
    // The unit square's corners, its centre and its sides' midpoints.
    const std::vector<std::array<float, 2>> square = {
        {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}, {0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
    const struct {
        const char* what;
        std::vector<uint32_t> indices;
        bool flat;
    } cases[] = {
        {"two triangles", {0, 1, 2, 0, 2, 3}, true},
        {"four quarters about the centre", {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4}, true},
        {"the same, one split at its side's middle",
         {0, 5, 4, 5, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4},
         true},
        {"the second triangle repeating the first", {0, 1, 2, 0, 1, 2}, false},
        // Each is half the square, so their areas add up, yet the corner at (0, 1) is open.
        {"two overlapping halves", {0, 1, 2, 0, 1, 7}, false},
        {"turning both ways", {0, 1, 2, 0, 3, 2}, false},
        // Whole, but a corner of one tile lies on the other's edge: not trusted.
        {"a tile meeting another's edge partway", {0, 1, 3, 1, 2, 4, 2, 3, 4}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::FlatRectangleOf(FlatMesh(square, c.indices)).has_value(), c.flat)
            << c.what;
}

TEST(FlatRectangle, CopiesOfCornersStillCancelTheirSharedEdge) {
    const engine::Mesh mesh =
        FlatMesh({{0, 0}, {2, 0}, {2, 1}, {0, 0}, {2, 1}, {0, 1}}, {0, 1, 2, 3, 4, 5});
    const auto rectangle = engine::FlatRectangleOf(mesh);
    ASSERT_TRUE(rectangle.has_value());
    EXPECT_EQ(rectangle->edgeU.x, 2);
    EXPECT_EQ(rectangle->edgeV.y, 1);
}

}  // namespace
}  // namespace vantorra_test
