#include "core/primitives.h"

#include <cmath>

#include "core/matrix.h"

namespace engine {
namespace {

void AddVertex(Mesh& mesh, Vec3 p, Vec3 n, float u, float v) {
    mesh.positions.insert(mesh.positions.end(), {p.x, p.y, p.z});
    mesh.normals.insert(mesh.normals.end(), {n.x, n.y, n.z});
    mesh.uvs.insert(mesh.uvs.end(), {u, v});
}

std::shared_ptr<Model> SingleMeshModel(Mesh mesh) {
    auto model = std::make_shared<Model>();
    model->nodes.push_back(Node{"root", -1, Mat4{}, -1});
    model->meshes.push_back(std::move(mesh));
    return model;
}

// Two triangles over the quad a b c d (clockwise seen from the front, as the left-handed world
// draws front faces).
void AddQuad(Mesh& mesh, uint32_t a) {
    mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
}

}  // namespace

std::shared_ptr<Model> MakeBoxModel(float width, float height, float depth) {
    const float x = width / 2, y = height / 2, z = depth / 2;
    struct Face {
        Vec3 normal, u, v;
    };
    // Each face: its normal and the two in-plane axes along which u and v grow. u x v is the
    // normal, so AddQuad's corners turn clockwise seen from outside, where the picture then
    // shows unmirrored.
    const Face faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    Mesh mesh;
    for (const Face& f : faces) {
        const uint32_t base = static_cast<uint32_t>(mesh.positions.size() / 3);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            const Vec3 p{(f.normal.x + f.u.x * c[0] + f.v.x * c[1]) * x,
                         (f.normal.y + f.u.y * c[0] + f.v.y * c[1]) * y,
                         (f.normal.z + f.u.z * c[0] + f.v.z * c[1]) * z};
            AddVertex(mesh, p, f.normal, (c[0] + 1) / 2, (c[1] + 1) / 2);
        }
        AddQuad(mesh, base);
    }
    return SingleMeshModel(std::move(mesh));
}

// The game's one sphere is the sky around the maze, turned (90, 0, 0) at set-up, which points
// the sphere's -y pole up (-z). So the picture's top row lies at -y and its bottom row at +y:
// an upright panorama seen from inside, its left-to-right order kept.
std::shared_ptr<Model> MakeSphereModel(float diameter, int rings, int segments) {
    const float r = diameter / 2;
    Mesh mesh;
    for (int ring = 0; ring <= rings; ++ring) {
        const float polar = 180.0f * ring / rings;
        for (int seg = 0; seg <= segments; ++seg) {
            const float azimuth = 360.0f * seg / segments;
            const Vec3 n{std::sin(polar * kDegToRad) * std::cos(azimuth * kDegToRad),
                         std::cos(polar * kDegToRad),
                         std::sin(polar * kDegToRad) * std::sin(azimuth * kDegToRad)};
            AddVertex(mesh, Vec3{n.x * r, n.y * r, n.z * r}, n, static_cast<float>(seg) / segments,
                      1.0f - static_cast<float>(ring) / rings);
        }
    }
    // Two triangles a quad, each turning clockwise seen from outside; at a pole the quad is a
    // triangle, and its other half, two of whose corners are the pole, is left out.
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int ring = 0; ring < rings; ++ring)
        for (int seg = 0; seg < segments; ++seg) {
            const uint32_t a = ring * row + seg;
            if (ring != 0) mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + row});
            if (ring != rings - 1)
                mesh.indices.insert(mesh.indices.end(), {a + 1, a + row + 1, a + row});
        }
    return SingleMeshModel(std::move(mesh));
}

std::shared_ptr<Model> MakeCylinderModel(float size, int segments) {
    const float r = size / 2, h = size / 2;
    Mesh mesh;
    for (int seg = 0; seg <= segments; ++seg) {
        const float a = 360.0f * seg / segments;
        const Vec3 n{std::cos(a * kDegToRad), 0, std::sin(a * kDegToRad)};
        const float u = static_cast<float>(seg) / segments;
        AddVertex(mesh, Vec3{n.x * r, h, n.z * r}, n, u, 0);
        AddVertex(mesh, Vec3{n.x * r, -h, n.z * r}, n, u, 1);
    }
    for (int seg = 0; seg < segments; ++seg) {
        const uint32_t a = seg * 2;
        mesh.indices.insert(mesh.indices.end(), {a, a + 2, a + 1, a + 2, a + 3, a + 1});
    }
    for (float cap : {h, -h}) {
        const Vec3 n{0, cap > 0 ? 1.0f : -1.0f, 0};
        const uint32_t centre = static_cast<uint32_t>(mesh.positions.size() / 3);
        AddVertex(mesh, Vec3{0, cap, 0}, n, 0.5f, 0.5f);
        for (int seg = 0; seg <= segments; ++seg) {
            const float a = 360.0f * seg / segments;
            const float c = std::cos(a * kDegToRad), s = std::sin(a * kDegToRad);
            AddVertex(mesh, Vec3{c * r, cap, s * r}, n, 0.5f + c / 2, 0.5f + s / 2);
        }
        for (int seg = 0; seg < segments; ++seg) {
            const uint32_t a = centre + 1 + seg;
            if (cap > 0)
                mesh.indices.insert(mesh.indices.end(), {centre, a + 1, a});
            else
                mesh.indices.insert(mesh.indices.end(), {centre, a, a + 1});
        }
    }
    return SingleMeshModel(std::move(mesh));
}

std::shared_ptr<Model> MakePlaneModel(float width, float height) {
    const float x = width / 2, y = height / 2;
    Mesh mesh;
    const Vec3 n{0, 0, -1};
    AddVertex(mesh, Vec3{-x, y, 0}, n, 0, 0);
    AddVertex(mesh, Vec3{x, y, 0}, n, 1, 0);
    AddVertex(mesh, Vec3{x, -y, 0}, n, 1, 1);
    AddVertex(mesh, Vec3{-x, -y, 0}, n, 0, 1);
    AddQuad(mesh, 0);
    return SingleMeshModel(std::move(mesh));
}

}  // namespace engine
