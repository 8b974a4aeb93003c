// What of the 3D view can be left undrawn: objects wholly outside the view, and objects wholly
// hidden behind a flat opaque object such as the floor, from the camera. llvmpipe shades and
// bins every triangle it is given, hidden or not, so each object left out saves real time.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/state.h"

namespace engine {

// A mesh's extent in its own space.
struct LocalBox {
    std::array<float, 3> low{}, high{};
};
LocalBox BoxOf(const Mesh& mesh);

// A run of a mesh's triangles, in index order, and its extent: a large mesh such as the sky
// around the maze is drawn only in the runs that can be seen.
struct TriangleRun {
    uint32_t firstIndex = 0, indexCount = 0;
    LocalBox box;
};
// The mesh's triangles in runs of `trianglesPerRun`; none for a mesh of fewer than
// `minTriangles` triangles, which is drawn whole.
std::vector<TriangleRun> TriangleRunsOf(const Mesh& mesh, size_t trianglesPerRun,
                                        size_t minTriangles);

// A mesh all of whose triangles lie in one plane and cover a whole rectangle of it once over,
// facing one way: the rectangle's corner and edges in the mesh's space. None when that cannot be
// shown from the triangles' shared edges (doubled or overlapping faces, or tiles that meet
// another's edge partway).
struct FlatRectangle {
    Vec3 corner, edgeU, edgeV;
};
std::optional<FlatRectangle> FlatRectangleOf(const Mesh& mesh);

// Whether `placement` mirrors what it places (its linear part has a negative determinant): the
// placed triangles then turn the other way on screen, and their front faces with them.
bool Mirrors(const Mat4& placement);

// The eight corners of `box` placed by `placement`, appended.
void AppendCorners(const LocalBox& box, const Mat4& placement, std::vector<Vec3>& out);

// Whether every point is outside one same side of the view of `viewProjection`.
bool OutsideView(const Vec3* points, size_t count, const Mat4& viewProjection);

// The camera's near and far clipping distances as the view is drawn with them.
struct ViewRange {
    float nearRange, farRange;
};
ViewRange ViewRangeOf(const Camera& camera);

// A placed flat rectangle that hides what lies behind it, as the camera sees it.
class Occluder {
  public:
    // `culled`: the rectangle's back faces are not drawn, so it hides nothing from behind.
    // `depthBits`: the depth buffer's resolution.
    static std::optional<Occluder> Make(const FlatRectangle& local, const Mesh& mesh,
                                        const Mat4& placement, bool culled, const Camera& camera,
                                        int depthBits);
    // Whether every point is hidden by the rectangle: on or behind its plane when
    // `onPlaneHides` (what is drawn before it there loses the depth test to it; in front by a
    // fraction of a depth step still counts as on it), else behind it by more than the depth
    // buffer could mistake for its plane.
    bool Hides(const Vec3* points, size_t count, bool onPlaneHides) const;

  private:
    Vec3 corner_, edgeU_, edgeV_, normal_;  // normal_: unit, toward the camera
    Vec3 eye_, forward_;
    float nearRange_ = 1, eyeHeight_ = 0;
    float step_ = 0;  // one step of the depth buffer, in the terms of Hides
};

}  // namespace engine
