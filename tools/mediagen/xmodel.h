// Models in memory (a frame hierarchy of rigid meshes with keyed animation) and the text .x
// writer. Coordinates are the left-handed ones of the .x format; triangles wind so that
// cross(b - a, c - a) points out of the surface (clockwise seen from the front); texture v runs
// down the picture. Every material is written inline in its mesh's MeshMaterialList.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace mediagen {

struct V3 {
    double x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator*(V3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
V3 Cross(V3 a, V3 b);
double Dot(V3 a, V3 b);
V3 Normalize(V3 v);

// A rotation as a unit quaternion (w, x, y, z), the layout of the .x rotation keys.
struct Quat {
    double w = 1, x = 0, y = 0, z = 0;
};
Quat operator*(Quat a, Quat b);  // a then b, for row vectors: v * a * b
// Rotation about X, then Y, then Z by the given degrees (left-handed, as the game turns objects).
Quat EulerDegrees(double ax, double ay, double az);
Quat AxisAngle(V3 axis, double degrees);
V3 Rotate(V3 v, Quat q);  // v * R(q), the left-handed row-vector rotation

struct Material {
    double r = 1, g = 1, b = 1, a = 1;
    double power = 20;
    double sr = 0.25, sg = 0.25, sb = 0.25;  // specular
    double er = 0, eg = 0, eb = 0;           // emissive
    std::string texture;                     // file name relative to the model, or empty
};
Material Colour(int r, int g, int b, double shine = 0.25);
Material Glow(int r, int g, int b);  // emissive: reads bright whatever the light

struct Mesh {
    std::vector<V3> positions, normals;
    std::vector<std::array<double, 2>> uvs;
    // Triangles and planar convex quads, by vertex. A quad is one face in the file, which costs
    // the reader about half of its two triangles; the reader splits a b c d into a b c, a c d.
    std::vector<std::vector<int>> faces;
    std::vector<int> faceMaterial;
    std::vector<Material> materials;

    int MaterialIndex(const Material& m);
    int AddVertex(V3 p, V3 n, double u = 0, double v = 0);
    void AddTriangle(int a, int b, int c, int material);
    void AddQuadFace(int a, int b, int c, int d, int material);
    bool Empty() const { return faces.empty(); }
};

// Shapes, placed by an offset and a rotation of their own (applied before the offset).
struct Place {
    V3 offset;
    Quat rotation;
};
void AddEllipsoid(Mesh& mesh, V3 radii, const Material& m, Place place = {}, int slices = 14,
                  int stacks = 9);
void AddBox(Mesh& mesh, V3 min, V3 max, const Material& m, Place place = {});
// A capped cylinder (or cone when the radii differ) along +y from y 0 to `height`.
void AddCylinder(Mesh& mesh, double radiusBottom, double radiusTop, double height,
                 const Material& m, Place place = {}, int slices = 14, bool caps = true);
void AddTorus(Mesh& mesh, double majorRadius, double minorRadius, const Material& m,
              Place place = {}, int slices = 20, int sides = 8);
// A quad p0 p1 p2 p3 (clockwise seen from the front) with its uv corners; doubleSided adds the
// back face.
void AddQuad(Mesh& mesh, V3 p0, V3 p1, V3 p2, V3 p3, const Material& m, bool doubleSided = false,
             std::array<double, 8> uv = {0, 0, 1, 0, 1, 1, 0, 1});
// A five-pointed star prism in the x-y plane, thickness along z.
void AddStar(Mesh& mesh, double outer, double inner, double thickness, const Material& m,
             Place place = {});
// Extruded lettering in the x-y plane (x to the right, y up, front facing -z), centred on the
// origin: `height` is the cap height in model units, `depth` the extrusion. Lettering that only
// ever shows its front to the camera (kFrontOnly: it never turns, and the camera stays before it)
// leaves out its back, which culling would never draw.
enum class Seen { kAllRound, kFrontOnly };
void AddLettering(Mesh& mesh, const std::string& text, double height, double depth,
                  const Material& front, const Material& side, Place place = {}, bool bold = true,
                  Seen seen = Seen::kAllRound);

struct Node {
    std::string name;
    int parent = -1;
    V3 translation;
    Quat rotation;
    V3 scale{1, 1, 1};
    Mesh mesh;
};

struct Key {
    V3 translation;
    Quat rotation;
    V3 scale{1, 1, 1};
};

struct Model {
    std::vector<Node> nodes;
    // keys[node][frame]: one key per frame from 0 to lastFrame for every animated node; an
    // empty list leaves the node still.
    std::vector<std::vector<Key>> keys;
    int lastFrame = 0;  // animation length; 0 writes a still two-key animation of length 1
    int ticksPerSecond = 60;
    // The game puts a picture of its own on the model: its meshes keep texture coordinates
    // without a textured material of their own.
    bool texturedByGame = false;

    int AddNode(const std::string& name, int parent, V3 translation = {});
    // Fills every frame of every node with its rest transform, ready to be animated.
    void StartAnimation(int lastFrame);
};

// Writes the model as a text .x file.
void WriteXFile(const std::filesystem::path& file, const Model& model);

}  // namespace mediagen
