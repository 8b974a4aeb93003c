#include "tools/mediagen/xmodel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

#include "tools/mediagen/common.h"
#include "tools/mediagen/font.h"

namespace mediagen {

V3 Cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 Normalize(V3 v) {
    const double l = std::sqrt(Dot(v, v));
    return l > 0 ? v * (1 / l) : V3{0, 1, 0};
}

namespace {
// The Hamilton product p q (q applied first, then p, for the standard active rotation).
Quat Hamilton(Quat p, Quat q) {
    return {p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z,
            p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
            p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
            p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w};
}
}  // namespace

// The left-handed row-vector rotation matrices (v * Rx) have the same numbers as the standard
// active rotations of column vectors, so the quaternions are the standard ones and "a then b"
// is the Hamilton product b a.
Quat operator*(Quat a, Quat b) {
    return Hamilton(b, a);
}

Quat AxisAngle(V3 axis, double degrees) {
    axis = Normalize(axis);
    const double h = Radians(degrees) / 2, s = std::sin(h);
    return {std::cos(h), axis.x * s, axis.y * s, axis.z * s};
}

Quat EulerDegrees(double ax, double ay, double az) {
    return AxisAngle({1, 0, 0}, ax) * AxisAngle({0, 1, 0}, ay) * AxisAngle({0, 0, 1}, az);
}

V3 Rotate(V3 v, Quat q) {
    const Quat p{0, v.x, v.y, v.z};
    const Quat c{q.w, -q.x, -q.y, -q.z};
    const Quat r = Hamilton(Hamilton(q, p), c);
    return {r.x, r.y, r.z};
}

Material Colour(int r, int g, int b, double shine) {
    Material m;
    m.r = r / 255.0;
    m.g = g / 255.0;
    m.b = b / 255.0;
    m.sr = m.sg = m.sb = shine;
    return m;
}

Material Glow(int r, int g, int b) {
    Material m = Colour(r, g, b, 0.3);
    m.er = m.r * 0.7;
    m.eg = m.g * 0.7;
    m.eb = m.b * 0.7;
    return m;
}

int Mesh::MaterialIndex(const Material& m) {
    for (size_t i = 0; i < materials.size(); ++i) {
        const Material& o = materials[i];
        if (o.r == m.r && o.g == m.g && o.b == m.b && o.a == m.a && o.power == m.power &&
            o.sr == m.sr && o.er == m.er && o.eg == m.eg && o.eb == m.eb && o.texture == m.texture)
            return static_cast<int>(i);
    }
    materials.push_back(m);
    return static_cast<int>(materials.size() - 1);
}

int Mesh::AddVertex(V3 p, V3 n, double u, double v) {
    positions.push_back(p);
    normals.push_back(Normalize(n));
    uvs.push_back({u, v});
    return static_cast<int>(positions.size() - 1);
}

void Mesh::AddTriangle(int a, int b, int c, int material) {
    faces.push_back({a, b, c});
    faceMaterial.push_back(material);
}

void Mesh::AddQuadFace(int a, int b, int c, int d, int material) {
    faces.push_back({a, b, c, d});
    faceMaterial.push_back(material);
}

namespace {
V3 Apply(const Place& p, V3 v) {
    return Rotate(v, p.rotation) + p.offset;
}
V3 ApplyDir(const Place& p, V3 v) {
    return Rotate(v, p.rotation);
}

// Adds a triangle and flips it when its winding disagrees with the wanted outward direction.
void AddOriented(Mesh& mesh, int a, int b, int c, int mat, V3 outward) {
    const V3 n =
        Cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    if (Dot(n, outward) >= 0)
        mesh.AddTriangle(a, b, c, mat);
    else
        mesh.AddTriangle(a, c, b, mat);
}

// Adds the planar convex quad a b c d as one face wound toward `outward`, as its triangles
// a b c and a c d would be. A quad with two corners in one place (at a cone's tip) stays two
// triangles.
void AddOrientedQuad(Mesh& mesh, int a, int b, int c, int d, int mat, V3 outward) {
    const std::vector<V3>& p = mesh.positions;
    auto same = [&p](int i, int j) {
        return p[i].x == p[j].x && p[i].y == p[j].y && p[i].z == p[j].z;
    };
    if (same(a, b) || same(a, c) || same(a, d) || same(b, c) || same(b, d) || same(c, d)) {
        AddOriented(mesh, a, b, c, mat, outward);
        AddOriented(mesh, a, c, d, mat, outward);
        return;
    }
    if (Dot(Cross(p[b] - p[a], p[c] - p[a]), outward) >= 0)
        mesh.AddQuadFace(a, b, c, d, mat);
    else
        mesh.AddQuadFace(a, d, c, b, mat);
}
}  // namespace

void AddEllipsoid(Mesh& mesh, V3 r, const Material& m, Place place, int slices, int stacks) {
    const int mat = mesh.MaterialIndex(m);
    std::vector<int> idx;
    for (int i = 0; i <= stacks; ++i) {
        const double phi = kPi * i / stacks;  // from the top (+y) down
        for (int j = 0; j <= slices; ++j) {
            const double th = 2 * kPi * j / slices;
            const V3 unit{std::sin(phi) * std::cos(th), std::cos(phi),
                          std::sin(phi) * std::sin(th)};
            const V3 p{unit.x * r.x, unit.y * r.y, unit.z * r.z};
            const V3 n{unit.x / r.x, unit.y / r.y, unit.z / r.z};
            idx.push_back(mesh.AddVertex(Apply(place, p), ApplyDir(place, n), double(j) / slices,
                                         double(i) / stacks));
        }
    }
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            const int a = idx[i * (slices + 1) + j], b = idx[i * (slices + 1) + j + 1];
            const int c = idx[(i + 1) * (slices + 1) + j], d = idx[(i + 1) * (slices + 1) + j + 1];
            const V3 out = mesh.normals[a] + mesh.normals[d];
            // The rows at the poles have one triangle per slice; the others a quad.
            if (i != 0 && i != stacks - 1)
                AddOrientedQuad(mesh, a, b, d, c, mat, out);
            else if (i != 0)
                AddOriented(mesh, a, b, d, mat, out);
            else if (i != stacks - 1)
                AddOriented(mesh, a, d, c, mat, out);
        }
}

void AddQuad(Mesh& mesh, V3 p0, V3 p1, V3 p2, V3 p3, const Material& m, bool doubleSided,
             std::array<double, 8> uv) {
    const int mat = mesh.MaterialIndex(m);
    const V3 n = Normalize(Cross(p1 - p0, p2 - p0));
    const int a = mesh.AddVertex(p0, n, uv[0], uv[1]), b = mesh.AddVertex(p1, n, uv[2], uv[3]);
    const int c = mesh.AddVertex(p2, n, uv[4], uv[5]), d = mesh.AddVertex(p3, n, uv[6], uv[7]);
    mesh.AddQuadFace(a, b, c, d, mat);
    if (doubleSided) {
        const V3 bn = n * -1;
        const int e = mesh.AddVertex(p0, bn, uv[0], uv[1]),
                  f = mesh.AddVertex(p1, bn, uv[2], uv[3]);
        const int g = mesh.AddVertex(p2, bn, uv[4], uv[5]),
                  h = mesh.AddVertex(p3, bn, uv[6], uv[7]);
        mesh.AddQuadFace(e, h, g, f, mat);
    }
}

void AddBox(Mesh& mesh, V3 lo, V3 hi, const Material& m, Place place) {
    auto P = [&](double x, double y, double z) { return Apply(place, {x, y, z}); };
    // Each face listed clockwise as seen from outside.
    AddQuad(mesh, P(lo.x, hi.y, lo.z), P(hi.x, hi.y, lo.z), P(hi.x, lo.y, lo.z),
            P(lo.x, lo.y, lo.z), m);  // -z
    AddQuad(mesh, P(hi.x, hi.y, hi.z), P(lo.x, hi.y, hi.z), P(lo.x, lo.y, hi.z),
            P(hi.x, lo.y, hi.z), m);  // +z
    AddQuad(mesh, P(lo.x, hi.y, hi.z), P(lo.x, hi.y, lo.z), P(lo.x, lo.y, lo.z),
            P(lo.x, lo.y, hi.z), m);  // -x
    AddQuad(mesh, P(hi.x, hi.y, lo.z), P(hi.x, hi.y, hi.z), P(hi.x, lo.y, hi.z),
            P(hi.x, lo.y, lo.z), m);  // +x
    AddQuad(mesh, P(lo.x, hi.y, hi.z), P(hi.x, hi.y, hi.z), P(hi.x, hi.y, lo.z),
            P(lo.x, hi.y, lo.z), m);  // +y
    AddQuad(mesh, P(lo.x, lo.y, lo.z), P(hi.x, lo.y, lo.z), P(hi.x, lo.y, hi.z),
            P(lo.x, lo.y, hi.z), m);  // -y
}

void AddCylinder(Mesh& mesh, double rb, double rt, double h, const Material& m, Place place,
                 int slices, bool caps) {
    const int mat = mesh.MaterialIndex(m);
    const double slope = (rb - rt) / h;
    std::vector<int> bottom, top;
    for (int j = 0; j <= slices; ++j) {
        const double th = 2 * kPi * j / slices;
        const double c = std::cos(th), s = std::sin(th);
        const V3 n{c, slope, s};
        bottom.push_back(mesh.AddVertex(Apply(place, {rb * c, 0, rb * s}), ApplyDir(place, n),
                                        double(j) / slices, 1));
        top.push_back(mesh.AddVertex(Apply(place, {rt * c, h, rt * s}), ApplyDir(place, n),
                                     double(j) / slices, 0));
    }
    for (int j = 0; j < slices; ++j) {
        const V3 out = mesh.normals[bottom[j]] + mesh.normals[bottom[j + 1]];
        AddOrientedQuad(mesh, bottom[j], top[j], top[j + 1], bottom[j + 1], mat, out);
    }
    if (!caps) return;
    for (int end = 0; end < 2; ++end) {
        const double y = end ? h : 0, r = end ? rt : rb;
        if (r <= 0) continue;
        const V3 n = ApplyDir(place, {0, end ? 1.0 : -1.0, 0});
        const int centre = mesh.AddVertex(Apply(place, {0, y, 0}), n, 0.5, 0.5);
        std::vector<int> ring;
        for (int j = 0; j <= slices; ++j) {
            const double th = 2 * kPi * j / slices;
            ring.push_back(mesh.AddVertex(Apply(place, {r * std::cos(th), y, r * std::sin(th)}), n,
                                          0.5 + 0.5 * std::cos(th), 0.5 + 0.5 * std::sin(th)));
        }
        for (int j = 0; j < slices; ++j)
            AddOriented(mesh, centre, ring[j], ring[j + 1], mat, n);
    }
}

void AddTorus(Mesh& mesh, double R, double r, const Material& m, Place place, int slices,
              int sides) {
    const int mat = mesh.MaterialIndex(m);
    std::vector<int> idx;
    for (int i = 0; i <= slices; ++i) {
        const double u = 2 * kPi * i / slices;
        for (int j = 0; j <= sides; ++j) {
            const double v = 2 * kPi * j / sides;
            const V3 n{std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u)};
            const V3 p{(R + r * std::cos(v)) * std::cos(u), r * std::sin(v),
                       (R + r * std::cos(v)) * std::sin(u)};
            idx.push_back(mesh.AddVertex(Apply(place, p), ApplyDir(place, n), double(i) / slices,
                                         double(j) / sides));
        }
    }
    for (int i = 0; i < slices; ++i)
        for (int j = 0; j < sides; ++j) {
            const int a = idx[i * (sides + 1) + j], b = idx[i * (sides + 1) + j + 1];
            const int c = idx[(i + 1) * (sides + 1) + j], d = idx[(i + 1) * (sides + 1) + j + 1];
            const V3 out = mesh.normals[a] + mesh.normals[d];
            AddOrientedQuad(mesh, a, b, d, c, mat, out);
        }
}

void AddStar(Mesh& mesh, double outer, double inner, double t, const Material& m, Place place) {
    const int mat = mesh.MaterialIndex(m);
    std::vector<V3> rim;
    for (int i = 0; i < 10; ++i) {
        const double a = kPi / 2 + kPi * i / 5;
        const double r = (i % 2 == 0) ? outer : inner;
        rim.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    for (int side = 0; side < 2; ++side) {
        const double z = side ? t / 2 : -t / 2;
        const V3 n = ApplyDir(place, {0, 0, side ? 1.0 : -1.0});
        // The centre bulges out a little so that the faces catch the light.
        const int c = mesh.AddVertex(Apply(place, {0, 0, z * 1.8}), n, 0.5, 0.5);
        for (int i = 0; i < 10; ++i) {
            const V3 a = rim[i], b = rim[(i + 1) % 10];
            const int ia = mesh.AddVertex(Apply(place, {a.x, a.y, z}), n, 0, 0);
            const int ib = mesh.AddVertex(Apply(place, {b.x, b.y, z}), n, 1, 0);
            const V3 fn = Normalize(Cross(mesh.positions[ia] - mesh.positions[c],
                                          mesh.positions[ib] - mesh.positions[c]));
            mesh.normals[ia] = mesh.normals[ib] = fn * (Dot(fn, n) >= 0 ? 1 : -1);
            AddOriented(mesh, c, ia, ib, mat, n);
        }
    }
    for (int i = 0; i < 10; ++i) {
        const V3 a = rim[i], b = rim[(i + 1) % 10];
        const V3 out = ApplyDir(place, Normalize(Cross(b - a, {0, 0, 1})));
        const int p0 = mesh.AddVertex(Apply(place, {a.x, a.y, -t / 2}), out);
        const int p1 = mesh.AddVertex(Apply(place, {b.x, b.y, -t / 2}), out);
        const int p2 = mesh.AddVertex(Apply(place, {b.x, b.y, t / 2}), out);
        const int p3 = mesh.AddVertex(Apply(place, {a.x, a.y, t / 2}), out);
        const V3 mid = Apply(place, (a + b) * 0.5) - Apply(place, {0, 0, 0});
        AddOrientedQuad(mesh, p0, p1, p2, p3, mat, mid);
    }
}

namespace {

// A glyph mask's set pixels, reading >= 128.
class PixelMask {
  public:
    explicit PixelMask(const GlyphMask& mask) : mask_(mask) {}
    int Width() const { return mask_.width; }
    int Height() const { return mask_.height; }
    bool On(int x, int y) const {
        return x >= 0 && y >= 0 && x < mask_.width && y < mask_.height &&
               mask_.coverage[size_t(y) * mask_.width + x] >= 128;
    }

  private:
    const GlyphMask& mask_;
};

struct PixelRect {
    int x0, y0, x1, y1;  // pixels x0 to x1 - 1 of rows y0 to y1 - 1
};

// Covers the set pixels with rectangles: a row's run of free pixels, grown downward while the
// rows below hold the whole run free.
std::vector<PixelRect> CoverWithRectangles(const PixelMask& mask) {
    std::vector<PixelRect> rects;
    std::vector<bool> used(size_t(mask.Width()) * mask.Height(), false);
    auto free = [&](int x, int y) { return mask.On(x, y) && !used[size_t(y) * mask.Width() + x]; };
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x) {
            if (!free(x, y)) continue;
            int x1 = x + 1;
            while (free(x1, y))
                ++x1;
            auto rowFree = [&](int row) {
                for (int k = x; k < x1; ++k)
                    if (!free(k, row)) return false;
                return true;
            };
            int y1 = y + 1;
            while (y1 < mask.Height() && rowFree(y1))
                ++y1;
            for (int yy = y; yy < y1; ++yy)
                for (int k = x; k < x1; ++k)
                    used[size_t(yy) * mask.Width() + k] = true;
            rects.push_back({x, y, x1, y1});
        }
    return rects;
}

// The solid of a mask extruded along z: the front and back faces of its rectangles and, on
// their edges, only the side faces on the outline of the mask, since the others lie inside the
// solid.
class Extrusion {
  public:
    enum Side { kFront, kBack, kLeft, kRight, kTop, kBottom };

    Extrusion(Mesh& mesh, const PixelMask& mask, double unit, V3 centre, double depth,
              const Place& place)
        : mesh_(mesh), mask_(mask), unit_(unit), centre_(centre), depth_(depth), place_(place) {}

    void AddRect(const PixelRect& r, const Material& frontMaterial, const Material& sideMaterial,
                 Seen seen) {
        const int front = mesh_.MaterialIndex(frontMaterial);
        const int side = mesh_.MaterialIndex(sideMaterial);
        Quad(kFront, front, {r.x0, r.y0, 0}, {r.x1, r.y0, 0}, {r.x1, r.y1, 0}, {r.x0, r.y1, 0});
        if (seen == Seen::kAllRound)
            Quad(kBack, side, {r.x1, r.y0, 1}, {r.x0, r.y0, 1}, {r.x0, r.y1, 1}, {r.x1, r.y1, 1});
        // Each edge's stretches where the pixel beyond is clear.
        Stretches(
            r.y0, r.y1, [&](int y) { return !mask_.On(r.x0 - 1, y); },
            [&](int a, int b) {
                Quad(kLeft, side, {r.x0, a, 1}, {r.x0, a, 0}, {r.x0, b, 0}, {r.x0, b, 1});
            });
        Stretches(
            r.y0, r.y1, [&](int y) { return !mask_.On(r.x1, y); },
            [&](int a, int b) {
                Quad(kRight, side, {r.x1, a, 0}, {r.x1, a, 1}, {r.x1, b, 1}, {r.x1, b, 0});
            });
        Stretches(
            r.x0, r.x1, [&](int x) { return !mask_.On(x, r.y0 - 1); },
            [&](int a, int b) {
                Quad(kTop, side, {a, r.y0, 1}, {b, r.y0, 1}, {b, r.y0, 0}, {a, r.y0, 0});
            });
        Stretches(
            r.x0, r.x1, [&](int x) { return !mask_.On(x, r.y1); },
            [&](int a, int b) {
                Quad(kBottom, side, {a, r.y1, 0}, {b, r.y1, 0}, {b, r.y1, 1}, {a, r.y1, 1});
            });
    }

  private:
    struct Corner {
        int x, y, back;  // a mask grid point on the front (0) or back (1) plane
    };

    // Calls add(a, b) for every stretch [a, b) of from..to - 1 where open() holds.
    template <typename Open, typename Add>
    static void Stretches(int from, int to, Open open, Add add) {
        for (int a = from; a < to;) {
            if (!open(a)) {
                ++a;
                continue;
            }
            int b = a + 1;
            while (b < to && open(b))
                ++b;
            add(a, b);
            a = b;
        }
    }

    // Clockwise seen from outside.
    void Quad(Side side, int material, Corner a, Corner b, Corner c, Corner d) {
        mesh_.AddQuadFace(Vertex(side, a), Vertex(side, b), Vertex(side, c), Vertex(side, d),
                          material);
    }

    // Texture coordinates map the mask onto x and y whatever the side: nothing textures
    // lettering, and a corner of one place then has one vertex in the file.
    int Vertex(Side side, Corner c) {
        static const V3 kNormals[] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0},
                                      {1, 0, 0},  {0, 1, 0}, {0, -1, 0}};
        const V3 p{(c.x - centre_.x) * unit_, (centre_.y - c.y) * unit_,
                   c.back ? depth_ / 2 : -depth_ / 2};
        return mesh_.AddVertex(Apply(place_, p), ApplyDir(place_, kNormals[side]),
                               double(c.x) / mask_.Width(), double(c.y) / mask_.Height());
    }

    Mesh& mesh_;
    const PixelMask& mask_;
    double unit_;
    V3 centre_;  // the mask point at the origin
    double depth_;
    Place place_;
};

}  // namespace

void AddLettering(Mesh& mesh, const std::string& text, double height, double depth,
                  const Material& front, const Material& side, Place place, bool bold, Seen seen) {
    const int pixelSize = 40;
    const GlyphMask glyphs = RenderMask(text, bold ? Face::kSansBold : Face::kSans, pixelSize);
    const PixelMask mask(glyphs);
    const double unit = height / (pixelSize * 0.73);  // model units per mask pixel
    const V3 centre{mask.Width() / 2.0, pixelSize - pixelSize * 0.73 / 2, 0};
    Extrusion solid(mesh, mask, unit, centre, depth, place);
    for (const PixelRect& rect : CoverWithRectangles(mask))
        solid.AddRect(rect, front, side, seen);
}

int Model::AddNode(const std::string& name, int parent, V3 translation) {
    Node n;
    n.name = name;
    n.parent = parent;
    n.translation = translation;
    nodes.push_back(n);
    return static_cast<int>(nodes.size() - 1);
}

void Model::StartAnimation(int last) {
    lastFrame = last;
    keys.assign(nodes.size(), {});
    for (size_t i = 0; i < nodes.size(); ++i)
        keys[i].assign(last + 1, Key{nodes[i].translation, nodes[i].rotation, nodes[i].scale});
}

namespace {

// Six decimals without the trailing zeros: the reader's work grows with the characters. One
// decimal stays, since Assimp reads "1,0" as the single number 1.0 (a comma as decimal point).
std::string Num(double v) {
    if (std::abs(v) < 5e-7) v = 0;  // no "-0.000000"
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string text = buf;
    const size_t last = text.find_last_not_of('0');
    text.erase(text[last] == '.' ? last + 2 : last + 1);
    return text;
}

// The .x matrix of scale, rotation, translation for row vectors: v * S * R * T.
std::string MatrixText(const Node& n) {
    const Quat q = n.rotation;
    const double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const double wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Rows of R for row vectors: the transpose of the column-vector rotation matrix.
    const double r[3][3] = {{1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)},
                            {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)},
                            {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)}};
    const double s[3] = {n.scale.x, n.scale.y, n.scale.z};
    std::string out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            out += Num(j < 3 ? r[i][j] * s[i] : 0) + ",";
    out += Num(n.translation.x) + "," + Num(n.translation.y) + "," + Num(n.translation.z) + "," +
           Num(1) + ";;";
    return out;
}

std::string SafeName(const std::string& name) {
    std::string out;
    for (char c : name)
        out += (std::isalnum(static_cast<unsigned char>(c)) || c == '_') ? c : '_';
    return out;
}

// The vertices that differ in `texts`, each named by its first vertex, and the position of
// every vertex's text among them.
struct Distinct {
    std::vector<size_t> first;
    std::vector<int> index;
};

Distinct DistinctTexts(const std::vector<std::string>& texts) {
    Distinct out;
    std::map<std::string, int> seen;
    for (size_t v = 0; v < texts.size(); ++v) {
        const auto [at, added] = seen.emplace(texts[v], static_cast<int>(out.first.size()));
        if (added) out.first.push_back(v);
        out.index.push_back(at->second);
    }
    return out;
}

std::string VectorText(V3 v) {
    return Num(v.x) + ";" + Num(v.y) + ";" + Num(v.z) + ";";
}

// Writes `count` lines of an array.
template <typename Line>
void WriteList(std::string& out, const std::string& ind, size_t count, Line line) {
    out += ind + " " + std::to_string(count) + ";\n";
    for (size_t i = 0; i < count; ++i)
        out += line(i) + (i + 1 < count ? ",\n" : ";\n");
}

bool HasTexture(const Mesh& mesh) {
    for (const Material& m : mesh.materials)
        if (!m.texture.empty()) return true;
    return false;
}

// The faces of each material as a mesh of their own, with the vertices they use, in the order
// of the materials: the reader splits a mesh by material anyway, into the same meshes, and a
// mesh of one material spares it an index for every face.
std::vector<Mesh> PartsByMaterial(const Mesh& mesh) {
    std::vector<Mesh> parts;
    for (size_t m = 0; m < mesh.materials.size(); ++m) {
        Mesh part;
        part.materials = {mesh.materials[m]};
        std::vector<int> vertexOf(mesh.positions.size(), -1);
        for (size_t f = 0; f < mesh.faces.size(); ++f) {
            if (mesh.faceMaterial[f] != static_cast<int>(m)) continue;
            for (int v : mesh.faces[f])
                vertexOf[v] = 0;
        }
        for (size_t v = 0; v < mesh.positions.size(); ++v)
            if (vertexOf[v] == 0)
                vertexOf[v] = part.AddVertex(mesh.positions[v], mesh.normals[v], mesh.uvs[v][0],
                                             mesh.uvs[v][1]);
        for (size_t f = 0; f < mesh.faces.size(); ++f) {
            if (mesh.faceMaterial[f] != static_cast<int>(m)) continue;
            std::vector<int> face;
            for (int v : mesh.faces[f])
                face.push_back(vertexOf[v]);
            part.faces.push_back(face);
            part.faceMaterial.push_back(0);
        }
        if (!part.Empty()) parts.push_back(std::move(part));
    }
    return parts;
}

// Each position (with its texture coordinates) and each normal is written once, since the .x
// face lists index positions and normals apart: that spares the reader the repeats, and it
// unshares the corners anyway and joins the identical ones again. Texture coordinates are
// written only where a picture can land on them.
void WriteMesh(std::string& out, const Mesh& mesh, bool withUvs, const std::string& name,
               const std::string& ind) {
    std::vector<std::string> pointTexts, normalTexts;
    for (size_t v = 0; v < mesh.positions.size(); ++v) {
        pointTexts.push_back(VectorText(mesh.positions[v]));
        if (withUvs) pointTexts.back() += Num(mesh.uvs[v][0]) + ";" + Num(mesh.uvs[v][1]) + ";";
        normalTexts.push_back(VectorText(mesh.normals[v]));
    }
    const Distinct points = DistinctTexts(pointTexts), normals = DistinctTexts(normalTexts);
    auto faceList = [&](const Distinct& shared) {
        WriteList(out, ind, mesh.faces.size(), [&](size_t f) {
            std::string text = std::to_string(mesh.faces[f].size()) + ";";
            for (size_t c = 0; c < mesh.faces[f].size(); ++c)
                text += (c ? "," : "") + std::to_string(shared.index[mesh.faces[f][c]]);
            return text + ";";
        });
    };
    out += ind + "Mesh " + name + "_mesh {\n";
    WriteList(out, ind, points.first.size(),
              [&](size_t i) { return VectorText(mesh.positions[points.first[i]]); });
    faceList(points);
    out += ind + " MeshNormals {\n";
    WriteList(out, ind, normals.first.size(),
              [&](size_t i) { return VectorText(mesh.normals[normals.first[i]]); });
    faceList(normals);
    out += ind + " }\n";
    if (withUvs) {
        out += ind + " MeshTextureCoords {\n";
        WriteList(out, ind, points.first.size(), [&](size_t i) {
            const auto& uv = mesh.uvs[points.first[i]];
            return Num(uv[0]) + ";" + Num(uv[1]) + ";";
        });
        out += ind + " }\n";
    }
    out += ind + " MeshMaterialList {\n";
    out += ind + " " + std::to_string(mesh.materials.size()) + ";\n";
    // With one material a lone index, which the reader gives to every face.
    WriteList(out, ind, mesh.materials.size() == 1 ? 1 : mesh.faceMaterial.size(),
              [&](size_t f) { return std::to_string(mesh.faceMaterial[f]); });
    for (const Material& m : mesh.materials) {
        out += ind + " Material {\n";
        out += ind + "  " + Num(m.r) + ";" + Num(m.g) + ";" + Num(m.b) + ";" + Num(m.a) + ";;\n";
        out += ind + "  " + Num(m.power) + ";\n";
        out += ind + "  " + Num(m.sr) + ";" + Num(m.sg) + ";" + Num(m.sb) + ";;\n";
        out += ind + "  " + Num(m.er) + ";" + Num(m.eg) + ";" + Num(m.eb) + ";;\n";
        if (!m.texture.empty())
            out +=
                ind + "  TextureFilename {\n" + ind + "   \"" + m.texture + "\";\n" + ind + "  }\n";
        out += ind + " }\n";
    }
    out += ind + " }\n";
    out += ind + "}\n";
}

void WriteFrame(std::string& out, const Model& model, int index, const std::string& ind) {
    const Node& n = model.nodes[index];
    out += ind + "Frame " + SafeName(n.name) + " {\n";
    out += ind + " FrameTransformMatrix {\n" + ind + "  " + MatrixText(n) + "\n" + ind + " }\n";
    if (!n.mesh.Empty()) {
        // Split by material where that makes the text shorter: not where the materials share
        // their vertices, as the faces and the sides of lettering do.
        std::string whole, split;
        WriteMesh(whole, n.mesh, model.texturedByGame || HasTexture(n.mesh), SafeName(n.name),
                  ind + " ");
        const std::vector<Mesh> parts = PartsByMaterial(n.mesh);
        for (size_t i = 0; i < parts.size(); ++i)
            WriteMesh(split, parts[i], model.texturedByGame || HasTexture(parts[i]),
                      SafeName(n.name) + (i ? std::to_string(i) : ""), ind + " ");
        out += split.size() < whole.size() ? split : whole;
    }
    for (size_t c = 0; c < model.nodes.size(); ++c)
        if (model.nodes[c].parent == index) WriteFrame(out, model, static_cast<int>(c), ind + " ");
    out += ind + "}\n";
}

// One key's value as written: 0 rotation, 1 scale, 2 position (the .x key types).
std::string KeyValue(const Key& k, int type) {
    if (type == 0)
        // Rotation keys hold the conjugate of the frame's rotation: the .x readers (Assimp
        // among them) conjugate them back, so that a key equal to the rest pose gives the
        // same matrix as the FrameTransformMatrix.
        return "4;" + Num(k.rotation.w) + "," + Num(-k.rotation.x) + "," + Num(-k.rotation.y) +
               "," + Num(-k.rotation.z);
    if (type == 1) return "3;" + Num(k.scale.x) + "," + Num(k.scale.y) + "," + Num(k.scale.z);
    return "3;" + Num(k.translation.x) + "," + Num(k.translation.y) + "," + Num(k.translation.z);
}

// Keys of one type. A key inside a run of equal values is left out: the keys either side hold
// the same value, so lerp and slerp between them give it at every time of the run, and the
// first and last keys stay, which keeps the animation's length.
void WriteKeys(std::string& out, const std::vector<Key>& keys, const std::vector<int>& times,
               int type) {
    std::vector<std::string> values;
    for (const Key& k : keys)
        values.push_back(KeyValue(k, type));
    std::vector<size_t> kept;
    for (size_t t = 0; t < keys.size(); ++t)
        if (t == 0 || t + 1 == keys.size() || values[t] != values[t - 1] ||
            values[t] != values[t + 1])
            kept.push_back(t);
    out += "  AnimationKey {\n   " + std::to_string(type) + ";\n   " + std::to_string(kept.size()) +
           ";\n";
    for (size_t i = 0; i < kept.size(); ++i)
        out += std::to_string(times[kept[i]]) + ";" + values[kept[i]] + ";;" +
               (i + 1 < kept.size() ? ",\n" : ";\n");
    out += "  }\n";
}

}  // namespace

void WriteXFile(const std::filesystem::path& file, const Model& model) {
    std::string out = "xof 0303txt 0032\n";
    out += "AnimTicksPerSecond {\n " + std::to_string(model.ticksPerSecond) + ";\n}\n";
    for (size_t i = 0; i < model.nodes.size(); ++i)
        if (model.nodes[i].parent < 0) WriteFrame(out, model, static_cast<int>(i), "");
    // Every model carries an animation set, a still one of two keys when it has no motion, so
    // that every node has position, rotation and scale keys to evaluate.
    out += "AnimationSet Anim {\n";
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        std::vector<Key> keys;
        if (i < model.keys.size() && !model.keys[i].empty()) {
            keys = model.keys[i];
        } else {
            const Node& n = model.nodes[i];
            const Key rest{n.translation, n.rotation, n.scale};
            keys.assign(std::max(2, model.lastFrame + 1), rest);
            if (keys.size() > 2) keys.erase(keys.begin() + 1, keys.end() - 1);
        }
        out += " Animation {\n  {" + SafeName(model.nodes[i].name) + "}\n";
        std::vector<int> times(keys.size());
        for (size_t t = 0; t < keys.size(); ++t)
            times[t] = static_cast<int>(t);
        // A still node's second key sits on the last frame.
        if (keys.size() == 2) times[1] = std::max(1, model.lastFrame);
        std::string block;
        for (int type : {0, 1, 2})
            WriteKeys(block, keys, times, type);
        out += block + " }\n";
    }
    out += "}\n";
    WriteText(file, out);
}

}  // namespace mediagen
