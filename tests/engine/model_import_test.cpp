// Model files as other tools write them, drawn as their authors meant: normals where the file has
// none, skin weights that keep a vertex's size, skinned vertices no bone moves, bones shared by
// meshes, and a mesh that several frames hold. Each file goes through the model worker.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "support/damaged_models.h"
#include "support/files.h"

namespace {

using testing_support::ScopedWorkFolder;
using testing_support::WriteText;
using Vec = std::array<float, 3>;
using Face = std::vector<int>;

std::string Num(float v) {
    return std::to_string(v);
}

std::string MatrixText(Vec translation = {0, 0, 0}) {
    return "1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0," + Num(translation[0]) + "," +
           Num(translation[1]) + "," + Num(translation[2]) + ",1.0;;";
}

std::string FrameText(const std::string& name, const std::string& body, Vec translation = {}) {
    return "Frame " + name + " {\n FrameTransformMatrix { " + MatrixText(translation) + " }\n" +
           body + "}\n";
}

// One bone of a skinned mesh: the frame it names, the vertices it moves, and its offset's
// translation.
struct SkinBone {
    std::string frame;
    std::map<int, float> weights;
    Vec offset{0, 0, 0};
};

std::string SkinText(const SkinBone& bone) {
    std::string ids, weights;
    for (const auto& [vertex, weight] : bone.weights) {
        ids += (ids.empty() ? "" : ",") + std::to_string(vertex);
        weights += (weights.empty() ? "" : ",") + Num(weight);
    }
    return " SkinWeights {\n  \"" + bone.frame + "\";\n  " + std::to_string(bone.weights.size()) +
           ";\n  " + ids + ";\n  " + weights + ";\n  " + MatrixText(bone.offset) + "\n }\n";
}

// A mesh without normals or texture coordinates, as some exporters write it.
std::string MeshText(const std::string& name, const std::vector<Vec>& positions,
                     const std::vector<Face>& faces, const std::vector<SkinBone>& bones = {}) {
    std::string out = "Mesh " + name + " {\n " + std::to_string(positions.size()) + ";\n";
    for (size_t v = 0; v < positions.size(); ++v)
        out += " " + Num(positions[v][0]) + ";" + Num(positions[v][1]) + ";" +
               Num(positions[v][2]) + ";" + (v + 1 < positions.size() ? ",\n" : ";\n");
    out += " " + std::to_string(faces.size()) + ";\n";
    for (size_t f = 0; f < faces.size(); ++f) {
        out += " " + std::to_string(faces[f].size()) + ";";
        for (size_t c = 0; c < faces[f].size(); ++c)
            out += (c ? "," : "") + std::to_string(faces[f][c]);
        out += f + 1 < faces.size() ? ";,\n" : ";;\n";
    }
    for (const SkinBone& bone : bones)
        out += SkinText(bone);
    return out + "}\n";
}

std::string XFile(const std::string& body) {
    return "xof 0303txt 0032\n" + body;
}

// A unit square in the z = 0 plane, its front towards -z.
const std::vector<Vec> kSquare{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
const std::vector<Face> kSquareFaces{{0, 1, 2}, {0, 2, 3}};

class ModelImportTest : public EngineTest {
  protected:
    // The model the worker gives for the file; fails the test when it does not load.
    const engine::Model& Load(const std::string& name, const std::string& text) {
        WriteText(name, text);
        const int id = ++lastId_;
        LoadObject(name.c_str(), id);
        EXPECT_EQ(IsObjectLoaded(id), 1) << name;
        const engine::Object* object = State().objects.Find(id);
        if (object == nullptr || object->model == nullptr) {
            static const engine::Model kNone;
            ADD_FAILURE() << name << " did not load";
            return kNone;
        }
        return *object->model;
    }
    ScopedWorkFolder folder_;
    int lastId_ = 0;
};

Vec NormalOf(const engine::Mesh& mesh, size_t v) {
    return {mesh.normals[v * 3], mesh.normals[v * 3 + 1], mesh.normals[v * 3 + 2]};
}

Vec PositionOf(const engine::Mesh& mesh, size_t v) {
    return {mesh.positions[v * 3], mesh.positions[v * 3 + 1], mesh.positions[v * 3 + 2]};
}

float Dot(const Vec& a, const Vec& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Triangles are clockwise seen from the front in the left-handed world: a front face's normal is
// (b - a) x (c - a), as in every model of the generated set.
Vec FrontOf(const Vec& a, const Vec& b, const Vec& c) {
    const Vec u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    return {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
}

TEST_F(ModelImportTest, AMeshWithoutNormalsIsLitFromTheFrontOfItsFaces) {
    // A unit cube, corner i at (i & 1, i >> 1 & 1, i >> 2 & 1), each side clockwise from outside.
    std::vector<Vec> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({static_cast<float>(i & 1), static_cast<float>(i >> 1 & 1),
                           static_cast<float>(i >> 2)});
    const std::vector<Face> sides{{0, 2, 3, 1}, {5, 7, 6, 4}, {4, 6, 2, 0},
                                  {1, 3, 7, 5}, {0, 1, 5, 4}, {6, 7, 3, 2}};
    const struct {
        const char* name;
        std::string text;
        Vec centre;
    } cases[] = {
        // Its front towards +z, where the old stand-in normal did not point.
        {"triangle", MeshText("tri", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}), {0, 0, -1}},
        {"cube", MeshText("cube", corners, sides), {0.5f, 0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Model& model =
            Load(std::string(c.name) + ".x", XFile(FrameText("Root", c.text)));
        ASSERT_EQ(model.meshes.size(), 1u);
        const engine::Mesh& mesh = model.meshes[0];
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            const Vec front =
                FrontOf(PositionOf(mesh, mesh.indices[t]), PositionOf(mesh, mesh.indices[t + 1]),
                        PositionOf(mesh, mesh.indices[t + 2]));
            for (size_t k = 0; k < 3; ++k)
                EXPECT_GT(Dot(NormalOf(mesh, mesh.indices[t + k]), front), 0.0f) << t / 3;
        }
        for (size_t v = 0; v < mesh.positions.size() / 3; ++v) {
            const Vec n = NormalOf(mesh, v), p = PositionOf(mesh, v);
            EXPECT_NEAR(Dot(n, n), 1.0f, 1e-5f) << v;
            // Away from the centre: out of a closed body, towards the triangle's viewer.
            const Vec out{p[0] - c.centre[0], p[1] - c.centre[1], p[2] - c.centre[2]};
            EXPECT_GT(Dot(n, out), 0.0f) << v;
        }
    }
}

// The frames that move a vertex, with their weights, and whether each bone's offset is the
// identity.
std::map<std::string, float> Influences(const engine::Model& model, const engine::Mesh& mesh,
                                        size_t v) {
    std::map<std::string, float> result;
    for (size_t s = 0; s < 4; ++s) {
        const float weight = mesh.boneWeights[v * 4 + s];
        if (weight == 0) continue;
        EXPECT_LT(mesh.boneIds[v * 4 + s], model.bones.size());
        if (mesh.boneIds[v * 4 + s] >= model.bones.size()) continue;
        const engine::Bone& bone = model.bones[mesh.boneIds[v * 4 + s]];
        const bool moved = bone.offset.m != engine::Mat4{}.m;
        result[model.nodes[bone.node].name + (moved ? "+offset" : "")] += weight;
    }
    return result;
}

void ExpectInfluences(const engine::Model& model, const engine::Mesh& mesh, size_t v,
                      const std::map<std::string, float>& expected) {
    SCOPED_TRACE("vertex " + std::to_string(v));
    const auto actual = Influences(model, mesh, v);
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [frame, weight] : expected) {
        ASSERT_TRUE(actual.count(frame)) << frame;
        EXPECT_NEAR(actual.at(frame), weight, 1e-5f) << frame;
    }
}

std::string Frames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += FrameText(name, "");
    return out;
}

TEST_F(ModelImportTest,
       SkinWeightsKeepTheFourStrongestScaledToOneAndUnmovedVerticesFollowTheirFrame) {
    const std::vector<SkinBone> bones{{"B1", {{0, 0.1f}, {1, 0.5f}}},
                                      {"B2", {{0, 0.2f}, {3, 0.25f}}},
                                      {"B3", {{0, 0.3f}, {3, 0.25f}}},
                                      {"B4", {{0, 0.4f}}},
                                      {"B5", {{0, 0.5f}}}};
    // A second mesh whose one bone names no frame: no bone moves any of its vertices.
    const std::string prop = FrameText(
        "Prop", MeshText("prop", kSquare, kSquareFaces, {{"Nowhere", {{0, 1.0f}}}}), {3, 0, 0});
    const engine::Model& model =
        Load("skin.x", XFile(FrameText("Root", MeshText("body", kSquare, kSquareFaces, bones) +
                                                   Frames({"B1", "B2", "B3", "B4", "B5"}) + prop)));
    ASSERT_EQ(model.meshes.size(), 2u);
    const engine::Mesh& body = model.meshes[0];
    ASSERT_EQ(body.boneWeights.size(), 16u);
    ExpectInfluences(
        model, body, 0,
        {{"B2", 0.2f / 1.4f}, {"B3", 0.3f / 1.4f}, {"B4", 0.4f / 1.4f}, {"B5", 0.5f / 1.4f}});
    ExpectInfluences(model, body, 1, {{"B1", 1.0f}});
    ExpectInfluences(model, body, 2, {{"Root", 1.0f}});
    ExpectInfluences(model, body, 3, {{"B2", 0.5f}, {"B3", 0.5f}});
    const engine::Mesh& other = model.meshes[1];
    ASSERT_EQ(other.boneWeights.size(), 16u);
    for (size_t v = 0; v < 4; ++v)
        ExpectInfluences(model, other, v, {{"Prop", 1.0f}});
    EXPECT_EQ(model.bones.size(), 7u) << "five bones and one for each mesh's own frame";
}

TEST_F(ModelImportTest, MeshesSkinnedToTheSameBoneShareIt) {
    auto skinned = [](const std::string& name, Vec offsetB) {
        return MeshText(name, kSquare, kSquareFaces,
                        {{"A", {{0, 1.0f}, {1, 1.0f}}}, {"B", {{2, 1.0f}, {3, 1.0f}}, offsetB}});
    };
    // B moves the two meshes from different places: two bones, one A.
    const engine::Model& model = Load(
        "shared.x", XFile(FrameText("Root", skinned("left", {1, 0, 0}) +
                                                skinned("right", {2, 0, 0}) + Frames({"A", "B"}))));
    ASSERT_EQ(model.meshes.size(), 2u);
    EXPECT_EQ(model.bones.size(), 3u);
    EXPECT_EQ(model.meshes[0].boneIds[0], model.meshes[1].boneIds[0]);
    EXPECT_NE(model.meshes[0].boneIds[8], model.meshes[1].boneIds[8]);
    for (const engine::Mesh& mesh : model.meshes)
        ExpectInfluences(model, mesh, 0, {{"A", 1.0f}});
}

// More bones than a vertex can name: the vertices of the bones left out follow the mesh's frame,
// and no vertex names a bone that is not its own.
TEST_F(ModelImportTest, VerticesOfBonesBeyondTheLimitFollowTheirMeshsFrame) {
    constexpr int kBones = 300;
    std::vector<Vec> positions;
    std::vector<Face> faces;
    std::vector<SkinBone> bones;
    std::vector<std::string> names;
    for (int b = 0; b < kBones; ++b) {
        positions.push_back({static_cast<float>(b), static_cast<float>(b % 3 == 1), 0});
        names.push_back("B" + std::to_string(b));
        bones.push_back({names.back(), {{b, 1.0f}}});
    }
    for (int t = 0; t + 2 < kBones; t += 3)
        faces.push_back({t, t + 1, t + 2});
    const engine::Model& model =
        Load("many.x",
             XFile(FrameText("Root", MeshText("body", positions, faces, bones) + Frames(names))));
    ASSERT_EQ(model.meshes.size(), 1u);
    const engine::Mesh& mesh = model.meshes[0];
    ASSERT_EQ(mesh.boneWeights.size(), 4u * kBones);
    EXPECT_EQ(model.bones.size(), 256u);
    int followingTheMesh = 0;
    for (size_t v = 0; v < kBones; ++v) {
        // The reader may reorder vertices: each one's own bone is found by its place.
        const std::string own = "B" + std::to_string(static_cast<int>(PositionOf(mesh, v)[0]));
        const auto influences = Influences(model, mesh, v);
        ASSERT_EQ(influences.size(), 1u) << v;
        const std::string frame = influences.begin()->first;
        EXPECT_TRUE(frame == own || frame == "Root") << v << " follows " << frame;
        EXPECT_FLOAT_EQ(influences.begin()->second, 1.0f);
        followingTheMesh += frame == "Root";
    }
    EXPECT_EQ(followingTheMesh, kBones - 255);
}

// The .x reader rejects a mesh named from a frame, but readers of other formats give one mesh to
// every frame that shows it.
TEST_F(ModelImportTest, AMeshThatSeveralFramesHoldIsDrawnUnderEach) {
    const std::string collada =
        R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
 <library_geometries><geometry id="tri"><mesh>
  <source id="p"><float_array id="pa" count="9">0 0 0 0 1 0 1 0 0</float_array>
   <technique_common><accessor source="#pa" count="3" stride="3">
    <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
   </accessor></technique_common></source>
  <vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
  <triangles count="1"><input semantic="VERTEX" source="#v" offset="0"/><p>0 1 2</p></triangles>
 </mesh></geometry></library_geometries>
 <library_visual_scenes><visual_scene id="s">
  <node id="A" name="A"><translate>5 0 0</translate><instance_geometry url="#tri"/></node>
  <node id="B" name="B"><translate>-5 0 0</translate><instance_geometry url="#tri"/></node>
 </visual_scene></library_visual_scenes>
 <scene><instance_visual_scene url="#s"/></scene>
</COLLADA>
)";
    const engine::Model& model = Load("twice.dae", collada);
    ASSERT_EQ(model.meshes.size(), 2u);
    std::vector<std::string> holders;
    for (const engine::Mesh& mesh : model.meshes)
        holders.push_back(model.nodes[mesh.node].name);
    std::sort(holders.begin(), holders.end());
    EXPECT_EQ(holders, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(model.meshes[0].positions, model.meshes[1].positions);
}

}  // namespace
