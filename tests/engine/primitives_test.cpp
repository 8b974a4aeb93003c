// The primitive meshes face outward: with back faces culled, the renderer draws a triangle whose
// corners, by the cross product (b - a) x (c - a), point toward the camera (clockwise on the
// screen of the left-handed world). Every triangle of every primitive must point that way out
// of the solid, and the normals stored at its corners must point the same way, or lighting and
// culling disagree about which side is the outside.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/primitives.h"

namespace {

using engine::Mesh;
using engine::Vec3;

Vec3 At(const std::vector<float>& xyz, uint32_t index) {
    return {xyz[index * 3], xyz[index * 3 + 1], xyz[index * 3 + 2]};
}

Vec3 Minus(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 FrontOf(const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 u = Minus(b, a), v = Minus(c, a);
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

TEST(PrimitivesTest, EveryTriangleFacesOutAsItsNormalsDo) {
    const struct {
        const char* what;
        std::function<std::shared_ptr<engine::Model>()> make;
        bool closed;  // a solid around its centre; the plane has only a front
    } primitives[] = {
        {"box", [] { return engine::MakeBoxModel(2, 3, 4); }, true},
        {"sphere", [] { return engine::MakeSphereModel(10, 24, 32); }, true},
        {"coarse sphere", [] { return engine::MakeSphereModel(10, 3, 4); }, true},
        {"cylinder", [] { return engine::MakeCylinderModel(10, 24); }, true},
        {"coarse cylinder", [] { return engine::MakeCylinderModel(10, 3); }, true},
        {"plane", [] { return engine::MakePlaneModel(2, 3); }, false},
    };
    for (const auto& primitive : primitives) {
        const auto model = primitive.make();
        ASSERT_EQ(model->meshes.size(), 1u) << primitive.what;
        const Mesh& mesh = model->meshes[0];
        ASSERT_EQ(mesh.indices.size() % 3, 0u) << primitive.what;
        int flat = 0, inward = 0, againstNormals = 0;
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            const uint32_t* corner = &mesh.indices[t];
            const Vec3 a = At(mesh.positions, corner[0]), b = At(mesh.positions, corner[1]),
                       c = At(mesh.positions, corner[2]);
            const Vec3 front = FrontOf(a, b, c);
            if (!(Dot(front, front) > 0)) ++flat;
            const Vec3 centroid{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3,
                                (a.z + b.z + c.z) / 3};
            if (primitive.closed && Dot(front, centroid) <= 0) ++inward;
            for (int k = 0; k < 3; ++k)
                if (Dot(front, At(mesh.normals, corner[k])) <= 0) ++againstNormals;
        }
        EXPECT_FALSE(mesh.indices.empty()) << primitive.what;
        EXPECT_EQ(flat, 0) << primitive.what << ": triangles without an area";
        EXPECT_EQ(inward, 0) << primitive.what << ": triangles facing the centre";
        EXPECT_EQ(againstNormals, 0) << primitive.what << ": corners whose normal faces away";
    }
}

}  // namespace
