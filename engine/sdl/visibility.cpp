#include "visibility.h"

#include <algorithm>
#include <cmath>

#include "core/matrix.h"

namespace engine {
namespace {

// An eye this close to a rectangle's plane sees it edge on: it is not trusted to hide anything.
constexpr float kEyeOnPlane = 0.01f;
// How many steps of the depth buffer a point drawn after a rectangle must lie behind it to lose
// the depth test there for certain: one for the rounding to the buffer's steps, the rest for the
// rasterizer's rounding as it interpolates depth across a triangle.
constexpr float kBehindSteps = 4;
// How near in front of a rectangle's plane a point drawn before it still counts as in the plane:
// a fraction of a step, which the buffer cannot tell from the plane, and far more than the
// rounding of placing a face that lies in it (a block sunk into the floor up to its top).
constexpr float kOnPlaneSteps = 0.25f;

Vec3 Sub(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 Add(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 Scaled(const Vec3& a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 PositionOf(const Mesh& mesh, uint32_t v) {
    return {mesh.positions[v * 3], mesh.positions[v * 3 + 1], mesh.positions[v * 3 + 2]};
}
float Component(const Vec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

}  // namespace

LocalBox BoxOf(const Mesh& mesh) {
    LocalBox box;
    if (mesh.positions.size() < 3) return box;
    for (int k = 0; k < 3; ++k)
        box.low[k] = box.high[k] = mesh.positions[k];
    for (size_t i = 0; i + 2 < mesh.positions.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            box.low[k] = std::min(box.low[k], mesh.positions[i + k]);
            box.high[k] = std::max(box.high[k], mesh.positions[i + k]);
        }
    return box;
}

std::vector<TriangleRun> TriangleRunsOf(const Mesh& mesh, size_t trianglesPerRun,
                                        size_t minTriangles) {
    std::vector<TriangleRun> runs;
    const size_t vertices = mesh.positions.size() / 3;
    const size_t triangles = mesh.indices.size() / 3;
    if (triangles < minTriangles || trianglesPerRun == 0) return runs;
    for (size_t first = 0; first < triangles * 3; first += trianglesPerRun * 3) {
        TriangleRun run;
        run.firstIndex = static_cast<uint32_t>(first);
        run.indexCount =
            static_cast<uint32_t>(std::min(trianglesPerRun * 3, triangles * 3 - first));
        bool begun = false;
        for (size_t i = first; i < first + run.indexCount; ++i) {
            const uint32_t v = mesh.indices[i];
            if (v >= vertices) return {};  // a broken mesh is drawn whole
            for (int k = 0; k < 3; ++k) {
                const float c = mesh.positions[v * 3 + k];
                run.box.low[k] = begun ? std::min(run.box.low[k], c) : c;
                run.box.high[k] = begun ? std::max(run.box.high[k], c) : c;
            }
            begun = true;
        }
        runs.push_back(run);
    }
    return runs;
}

namespace {

// A triangle's edge in the rectangle's plane, from its first corner to its second as the
// triangle turns, stored with the corners in order: `turn` is +1 when that is the triangle's
// way round, -1 when it runs against it.
struct PlaneEdge {
    std::array<float, 2> first, second;
    int turn;
    bool operator<(const PlaneEdge& o) const {
        return first != o.first ? first < o.first : second < o.second;
    }
};

PlaneEdge EdgeOf(const std::array<float, 2>& from, const std::array<float, 2>& to) {
    return from < to ? PlaneEdge{from, to, 1} : PlaneEdge{to, from, -1};
}

// Whether triangles that all turn one way, with the area of the rectangle low..high between
// them, cover it once over: their edges, each counted with its way round, cancel out but on the
// rectangle's sides. The edges left then make the rectangle's outline a whole number of times,
// and the areas say once; so every point of it lies in exactly one triangle. Doubled or
// overlapping triangles leave edges inside; so do tiles that meet another's edge partway
// (a tiling that is still whole, but then the rectangle is not trusted to hide anything).
bool EdgesCancelButOnTheSides(std::vector<PlaneEdge>& edges, const std::array<float, 2>& low,
                              const std::array<float, 2>& high) {
    std::sort(edges.begin(), edges.end());
    const auto onSide = [&](const PlaneEdge& e) {
        for (int k = 0; k < 2; ++k)
            if ((e.first[k] == low[k] && e.second[k] == low[k]) ||
                (e.first[k] == high[k] && e.second[k] == high[k]))
                return true;
        return false;
    };
    for (size_t i = 0; i < edges.size();) {
        size_t j = i;
        int turns = 0;
        for (; j < edges.size() && !(edges[i] < edges[j]); ++j)
            turns += edges[j].turn;
        if (turns != 0 && !onSide(edges[i])) return false;
        i = j;
    }
    return true;
}

}  // namespace

std::optional<FlatRectangle> FlatRectangleOf(const Mesh& mesh) {
    const size_t vertices = mesh.positions.size() / 3;
    if (vertices < 3 || mesh.indices.size() < 3 || mesh.indices.size() % 3 != 0) return {};
    const LocalBox box = BoxOf(mesh);
    int flat = -1;
    for (int k = 0; k < 3; ++k)
        if (box.high[k] == box.low[k]) flat = k;
    if (flat < 0) return {};
    const int u = (flat + 1) % 3, v = (flat + 2) % 3;
    const float width = box.high[u] - box.low[u], height = box.high[v] - box.low[v];
    if (width <= 0 || height <= 0) return {};
    double area = 0;
    int facing = 0;
    std::vector<PlaneEdge> edges;
    edges.reserve(mesh.indices.size());
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::array<std::array<float, 2>, 3> corners;
        for (int c = 0; c < 3; ++c) {
            const uint32_t index = mesh.indices[i + c];
            if (index >= vertices) return {};
            const Vec3 p = PositionOf(mesh, index);
            corners[c] = {Component(p, u), Component(p, v)};
            if (!std::isfinite(corners[c][0]) || !std::isfinite(corners[c][1])) return {};
        }
        // In double the products of float differences are exact, so the sign is the true one.
        const auto& [a, b, c] = corners;
        const double twice =
            (static_cast<double>(b[0]) - a[0]) * (static_cast<double>(c[1]) - a[1]) -
            (static_cast<double>(b[1]) - a[1]) * (static_cast<double>(c[0]) - a[0]);
        const int way = twice > 0 ? 1 : twice < 0 ? -1 : 0;
        if (way == 0 || (facing != 0 && way != facing)) return {};
        facing = way;
        area += std::abs(twice) / 2.0;
        for (int e = 0; e < 3; ++e)
            edges.push_back(EdgeOf(corners[e], corners[(e + 1) % 3]));
    }
    const double whole = static_cast<double>(width) * height;
    if (std::abs(area - whole) > whole * 1e-4) return {};
    if (!EdgesCancelButOnTheSides(edges, {box.low[u], box.low[v]}, {box.high[u], box.high[v]}))
        return {};
    std::array<float, 3> corner = box.low, edgeU{}, edgeV{};
    edgeU[u] = width;
    edgeV[v] = height;
    return FlatRectangle{{corner[0], corner[1], corner[2]},
                         {edgeU[0], edgeU[1], edgeU[2]},
                         {edgeV[0], edgeV[1], edgeV[2]}};
}

bool Mirrors(const Mat4& placement) {
    const auto& m = placement.m;
    const double determinant =
        static_cast<double>(m[0]) *
            (static_cast<double>(m[5]) * m[10] - static_cast<double>(m[6]) * m[9]) -
        static_cast<double>(m[1]) *
            (static_cast<double>(m[4]) * m[10] - static_cast<double>(m[6]) * m[8]) +
        static_cast<double>(m[2]) *
            (static_cast<double>(m[4]) * m[9] - static_cast<double>(m[5]) * m[8]);
    return determinant < 0;
}

void AppendCorners(const LocalBox& box, const Mat4& placement, std::vector<Vec3>& out) {
    for (int i = 0; i < 8; ++i) {
        const Vec3 p{(i & 1) != 0 ? box.high[0] : box.low[0],
                     (i & 2) != 0 ? box.high[1] : box.low[1],
                     (i & 4) != 0 ? box.high[2] : box.low[2]};
        out.push_back(TransformPoint(p, placement));
    }
}

bool OutsideView(const Vec3* points, size_t count, const Mat4& viewProjection) {
    // Bit 2k: beyond -w on axis k, bit 2k+1: beyond +w; a bit set for every point is a side
    // that has them all.
    unsigned all = 0x3f;
    const auto& m = viewProjection.m;
    for (size_t i = 0; i < count && all != 0; ++i) {
        const Vec3& p = points[i];
        float clip[4];
        for (int c = 0; c < 4; ++c)
            clip[c] = p.x * m[c] + p.y * m[4 + c] + p.z * m[8 + c] + m[12 + c];
        unsigned outside = 0;
        for (int k = 0; k < 3; ++k) {
            if (clip[k] < -clip[3]) outside |= 1u << (2 * k);
            if (clip[k] > clip[3]) outside |= 1u << (2 * k + 1);
        }
        all &= outside;
    }
    return all != 0;
}

ViewRange ViewRangeOf(const Camera& camera) {
    const float nearRange = camera.nearRange > 0 ? camera.nearRange : 1.0f;
    const float farRange = camera.farRange > nearRange ? camera.farRange : nearRange + 1.0f;
    return ViewRange{nearRange, farRange};
}

std::optional<Occluder> Occluder::Make(const FlatRectangle& local, const Mesh& mesh,
                                       const Mat4& placement, bool culled, const Camera& camera,
                                       int depthBits) {
    Occluder o;
    o.corner_ = TransformPoint(local.corner, placement);
    o.edgeU_ = Sub(TransformPoint(Add(local.corner, local.edgeU), placement), o.corner_);
    o.edgeV_ = Sub(TransformPoint(Add(local.corner, local.edgeV), placement), o.corner_);
    Vec3 normal = Cross(o.edgeU_, o.edgeV_);
    const float length = std::sqrt(Dot(normal, normal));
    if (!(length > 0)) return {};
    normal = Scaled(normal, 1 / length);
    o.eye_ = camera.position;
    float height = Dot(normal, Sub(o.eye_, o.corner_));
    if (!(std::abs(height) > kEyeOnPlane)) return {};
    if (culled) {
        // Front faces turn clockwise on screen: their normal, by the corners' order, points
        // toward the camera. From the back the rectangle is not drawn. A mirroring placement
        // is drawn with the other turn as front (its faces keep their outside), so there the
        // placed normal points away from the camera on the side that is drawn.
        const Vec3 a = TransformPoint(PositionOf(mesh, mesh.indices[0]), placement);
        const Vec3 b = TransformPoint(PositionOf(mesh, mesh.indices[1]), placement);
        const Vec3 c = TransformPoint(PositionOf(mesh, mesh.indices[2]), placement);
        const float toward = Dot(Cross(Sub(b, a), Sub(c, a)), Sub(o.eye_, a));
        if (Mirrors(placement) ? !(toward < 0) : !(toward > 0)) return {};
    }
    if (height < 0) {
        normal = Scaled(normal, -1);
        height = -height;
    }
    o.normal_ = normal;
    o.eyeHeight_ = height;
    const Mat4 turn = RotationXYZ(camera.angle);
    o.forward_ = {turn.m[8], turn.m[9], turn.m[10]};
    const ViewRange range = ViewRangeOf(camera);
    o.nearRange_ = range.nearRange;
    o.step_ = std::ldexp(1.0f, -depthBits) * (range.farRange - range.nearRange) /
              (range.farRange * range.nearRange);
    return o;
}

bool Occluder::Hides(const Vec3* points, size_t count, bool onPlaneHides) const {
    const float uu = Dot(edgeU_, edgeU_), uv = Dot(edgeU_, edgeV_), vv = Dot(edgeV_, edgeV_);
    const float determinant = uu * vv - uv * uv;
    if (!(determinant > 0)) return false;
    for (size_t i = 0; i < count; ++i) {
        const Vec3& p = points[i];
        const float height = Dot(normal_, Sub(p, corner_));  // < 0: behind the plane
        // The window depths of the point and of the rectangle where the line of sight to it
        // crosses the plane differ by (f n / (f - n)) * -height / (eyeHeight * depth), with
        // depth the point's distance along the view: a height of step_ * eyeHeight * depth is
        // one step of the depth buffer.
        const float oneStep = step_ * eyeHeight_ * std::max(Dot(Sub(p, eye_), forward_), 0.0f);
        if (onPlaneHides ? height > kOnPlaneSteps * oneStep : !(height < -kBehindSteps * oneStep))
            return false;
        // Where the line of sight to the point crosses the plane; it must cross inside the
        // rectangle and beyond the near plane, where the rectangle is drawn. What every corner
        // of a box hides behind a convex rectangle, the whole box does.
        const float along = eyeHeight_ / std::max(eyeHeight_ - height, 1e-6f);
        const Vec3 crossing = Add(eye_, Scaled(Sub(p, eye_), std::min(along, 1.0f)));
        if (Dot(Sub(crossing, eye_), forward_) < nearRange_) return false;
        const Vec3 offset = Sub(crossing, corner_);
        const float ou = Dot(offset, edgeU_), ov = Dot(offset, edgeV_);
        const float s = (ou * vv - ov * uv) / determinant, t = (ov * uu - ou * uv) / determinant;
        if (s < 0 || s > 1 || t < 0 || t > 1) return false;
    }
    return count > 0;
}

}  // namespace engine
