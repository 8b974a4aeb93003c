#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <array>
#include <assimp/Importer.hpp>
#include <bit>
#include <cmath>
#include <map>
#include <optional>

#include "core/model_import.h"

namespace engine {
namespace {

constexpr int kInfluences = 4;  // bone slots a vertex has

// Assimp keeps matrices for column vectors; the engine uses row vectors, so it transposes.
Mat4 ToMat4(const aiMatrix4x4& a) {
    Mat4 r;
    const float in[16] = {a.a1, a.b1, a.c1, a.d1, a.a2, a.b2, a.c2, a.d2,
                          a.a3, a.b3, a.c3, a.d3, a.a4, a.b4, a.c4, a.d4};
    for (int i = 0; i < 16; ++i)
        r.m[i] = in[i];
    return r;
}

// The vertex's weakest influence slot takes the bone when the bone pulls harder; a weight that
// is not a positive number moves nothing.
void KeepStrongest(Mesh& mesh, size_t vertex, uint8_t bone, float weight) {
    if (!(weight > 0.0f) || !std::isfinite(weight)) return;
    float* weights = &mesh.boneWeights[vertex * kInfluences];
    int slot = 0;
    for (int s = 1; s < kInfluences; ++s)
        if (weights[s] < weights[slot]) slot = s;
    if (weights[slot] >= weight) return;
    weights[slot] = weight;
    mesh.boneIds[vertex * kInfluences + slot] = bone;
}

// Scales a vertex's influences to sum 1, so that a vertex keeps its size however many bones
// the file gave it; false when no bone moves it.
bool NormaliseWeights(float* weights) {
    float sum = 0;
    for (int s = 0; s < kInfluences; ++s)
        sum += weights[s];
    if (!(sum > 0.0f)) return false;
    for (int s = 0; s < kInfluences; ++s)
        weights[s] /= sum;
    return true;
}

// Normals for a mesh the file gave none: each vertex takes the sum of its triangles' normals,
// weighted by their area, over every vertex at the same place, so that a seam of texture
// coordinates is lit as one surface. Triangles are clockwise seen from their front in the
// left-handed world, so (b - a) x (c - a) points out of the front.
std::vector<float> SmoothNormals(const Mesh& mesh) {
    const size_t vertices = mesh.positions.size() / 3;
    // Places are told apart by their bits, which order even a position that is not a number.
    auto place = [&](uint32_t v) {
        return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(mesh.positions[v * 3]),
                                       std::bit_cast<uint32_t>(mesh.positions[v * 3 + 1]),
                                       std::bit_cast<uint32_t>(mesh.positions[v * 3 + 2])};
    };
    auto edge = [&](uint32_t from, uint32_t to) {
        return std::array<float, 3>{mesh.positions[to * 3] - mesh.positions[from * 3],
                                    mesh.positions[to * 3 + 1] - mesh.positions[from * 3 + 1],
                                    mesh.positions[to * 3 + 2] - mesh.positions[from * 3 + 2]};
    };
    std::map<std::array<uint32_t, 3>, std::array<float, 3>> byPlace;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t* corners = &mesh.indices[t];
        const auto u = edge(corners[0], corners[1]), w = edge(corners[0], corners[2]);
        const std::array<float, 3> n{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                                     u[0] * w[1] - u[1] * w[0]};
        for (int c = 0; c < 3; ++c) {
            auto& sum = byPlace[place(corners[c])];
            for (int k = 0; k < 3; ++k)
                sum[k] += n[k];
        }
    }
    std::vector<float> normals;
    normals.reserve(vertices * 3);
    for (size_t v = 0; v < vertices; ++v) {
        std::array<float, 3> n = byPlace[place(static_cast<uint32_t>(v))];
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A vertex of no triangle with an area faces the viewer of an unrotated object.
        if (!(length > 0.0f) || !std::isfinite(length))
            n = {0.0f, 0.0f, -1.0f};
        else
            for (float& c : n)
                c /= length;
        normals.insert(normals.end(), n.begin(), n.end());
    }
    return normals;
}

class ModelBuilder {
  public:
    explicit ModelBuilder(const aiScene& scene) : scene_(scene) {}

    ImportedModel Build() {
        model_ = &result_.model;
        AddNode(*scene_.mRootNode, -1);
        AddAnimation();
        // A mesh that several frames hold is drawn under each of them; one no frame holds
        // hangs from the root.
        for (unsigned i = 0; i < scene_.mNumMeshes; ++i) {
            auto holders = meshNodes_.find(i);
            if (holders == meshNodes_.end())
                AddMesh(i, 0);
            else
                for (int node : holders->second)
                    AddMesh(i, node);
        }
        return std::move(result_);
    }

  private:
    void AddNode(const aiNode& node, int parent) {
        const int index = static_cast<int>(model_->nodes.size());
        model_->nodes.push_back(Node{node.mName.C_Str(), parent, ToMat4(node.mTransformation), -1});
        nodeByName_[node.mName.C_Str()] = index;
        for (unsigned m = 0; m < node.mNumMeshes; ++m)
            meshNodes_[node.mMeshes[m]].push_back(index);
        for (unsigned c = 0; c < node.mNumChildren; ++c)
            AddNode(*node.mChildren[c], index);
    }

    void AddAnimation() {
        if (scene_.mNumAnimations == 0) return;
        const aiAnimation& animation = *scene_.mAnimations[0];
        model_->frameCount = static_cast<float>(animation.mDuration);
        for (unsigned c = 0; c < animation.mNumChannels; ++c) {
            const aiNodeAnim& source = *animation.mChannels[c];
            auto found = nodeByName_.find(source.mNodeName.C_Str());
            if (found == nodeByName_.end()) continue;
            Channel channel;
            for (unsigned k = 0; k < source.mNumPositionKeys; ++k) {
                const aiVectorKey& key = source.mPositionKeys[k];
                channel.position.push_back({static_cast<float>(key.mTime),
                                            Vec3{key.mValue.x, key.mValue.y, key.mValue.z}});
                model_->frameCount = std::max(model_->frameCount, channel.position.back().time);
            }
            for (unsigned k = 0; k < source.mNumRotationKeys; ++k) {
                const aiQuatKey& key = source.mRotationKeys[k];
                channel.rotation.push_back(
                    {static_cast<float>(key.mTime),
                     Quat{key.mValue.x, key.mValue.y, key.mValue.z, key.mValue.w}});
                model_->frameCount = std::max(model_->frameCount, channel.rotation.back().time);
            }
            for (unsigned k = 0; k < source.mNumScalingKeys; ++k) {
                const aiVectorKey& key = source.mScalingKeys[k];
                channel.scale.push_back({static_cast<float>(key.mTime),
                                         Vec3{key.mValue.x, key.mValue.y, key.mValue.z}});
                model_->frameCount = std::max(model_->frameCount, channel.scale.back().time);
            }
            model_->nodes[found->second].channel = static_cast<int>(model_->channels.size());
            model_->channels.push_back(std::move(channel));
        }
    }

    // The picture is only named here; the loader reads it in the game's own process.
    int TextureFor(const aiMaterial& material) {
        aiString name;
        if (material.GetTexture(aiTextureType_DIFFUSE, 0, &name) != AI_SUCCESS) return -1;
        std::string file = name.C_Str();
        for (char& c : file)
            if (c == '\\') c = '/';
        auto found = textureByName_.find(file);
        if (found != textureByName_.end()) return found->second;
        const int index = static_cast<int>(result_.textureNames.size());
        result_.textureNames.push_back(file);
        textureByName_[file] = index;
        return index;
    }

    Material MaterialFor(unsigned index) {
        Material result;
        if (index >= scene_.mNumMaterials) return result;
        const aiMaterial& material = *scene_.mMaterials[index];
        aiColor4D color;
        if (material.Get(AI_MATKEY_COLOR_DIFFUSE, color) == AI_SUCCESS)
            result.diffuse = {color.r, color.g, color.b, color.a};
        if (material.Get(AI_MATKEY_COLOR_EMISSIVE, color) == AI_SUCCESS)
            result.emissive = {color.r, color.g, color.b};
        if (material.Get(AI_MATKEY_COLOR_SPECULAR, color) == AI_SUCCESS)
            result.specular = {color.r, color.g, color.b};
        float power = 0;
        if (material.Get(AI_MATKEY_SHININESS, power) == AI_SUCCESS) result.power = power;
        result.texture = TextureFor(material);
        return result;
    }

    void AddMesh(unsigned index, int node) {
        const aiMesh& source = *scene_.mMeshes[index];
        Mesh mesh;
        mesh.node = node;
        mesh.material = MaterialFor(source.mMaterialIndex);
        for (unsigned v = 0; v < source.mNumVertices; ++v) {
            mesh.positions.insert(
                mesh.positions.end(),
                {source.mVertices[v].x, source.mVertices[v].y, source.mVertices[v].z});
            if (source.mNormals != nullptr)
                mesh.normals.insert(mesh.normals.end(), {source.mNormals[v].x, source.mNormals[v].y,
                                                         source.mNormals[v].z});
            if (source.mTextureCoords[0] != nullptr)
                mesh.uvs.insert(mesh.uvs.end(),
                                {source.mTextureCoords[0][v].x, source.mTextureCoords[0][v].y});
            else
                mesh.uvs.insert(mesh.uvs.end(), {0.0f, 0.0f});
        }
        for (unsigned f = 0; f < source.mNumFaces; ++f) {
            const aiFace& face = source.mFaces[f];
            if (face.mNumIndices != 3) continue;
            mesh.indices.insert(mesh.indices.end(),
                                {face.mIndices[0], face.mIndices[1], face.mIndices[2]});
        }
        if (source.mNormals == nullptr) mesh.normals = SmoothNormals(mesh);
        AddBones(source, mesh);
        model_->meshes.push_back(std::move(mesh));
    }

    std::optional<uint8_t> FindBone(const Bone& bone) const {
        for (size_t b = 0; b < model_->bones.size(); ++b)
            if (model_->bones[b].node == bone.node && model_->bones[b].offset.m == bone.offset.m)
                return static_cast<uint8_t>(b);
        return std::nullopt;
    }

    // The bone's index, added when the model has none like it, so that meshes skinned to the
    // same frames share their bones; nullopt when the model holds `limit` bones already.
    std::optional<uint8_t> BoneIndex(const Bone& bone, size_t limit) {
        if (auto found = FindBone(bone)) return found;
        if (model_->bones.size() >= limit) return std::nullopt;
        model_->bones.push_back(bone);
        return static_cast<uint8_t>(model_->bones.size() - 1);
    }

    void AddBones(const aiMesh& source, Mesh& mesh) {
        if (source.mNumBones == 0) return;
        mesh.boneIds.assign(source.mNumVertices * kInfluences, 0);
        mesh.boneWeights.assign(source.mNumVertices * kInfluences, 0.0f);
        // A vertex no bone moves is placed by the mesh's own frame, as an unskinned mesh is:
        // a bone of that frame that changes nothing. One slot stays free for it, also for the
        // vertices whose only bones found the model full.
        const Bone meshFrame{mesh.node, Mat4{}};
        const size_t limit = FindBone(meshFrame) ? kMaxModelBones : kMaxModelBones - 1;
        for (unsigned b = 0; b < source.mNumBones; ++b) {
            const aiBone& bone = *source.mBones[b];
            auto node = nodeByName_.find(bone.mName.C_Str());
            if (node == nodeByName_.end()) continue;
            const auto index = BoneIndex(Bone{node->second, ToMat4(bone.mOffsetMatrix)}, limit);
            if (!index) continue;
            for (unsigned w = 0; w < bone.mNumWeights; ++w)
                if (bone.mWeights[w].mVertexId < source.mNumVertices)
                    KeepStrongest(mesh, bone.mWeights[w].mVertexId, *index,
                                  bone.mWeights[w].mWeight);
        }
        for (size_t v = 0; v < source.mNumVertices; ++v)
            if (!NormaliseWeights(&mesh.boneWeights[v * kInfluences])) {
                mesh.boneIds[v * kInfluences] = *BoneIndex(meshFrame, kMaxModelBones);
                mesh.boneWeights[v * kInfluences] = 1.0f;
            }
    }

    const aiScene& scene_;
    ImportedModel result_;
    Model* model_ = nullptr;
    std::map<std::string, int> nodeByName_;
    std::map<unsigned, std::vector<int>> meshNodes_;
    std::map<std::string, int> textureByName_;
};

}  // namespace

std::optional<ImportedModel> ImportModelFile(const std::string& path) {
    Assimp::Importer importer;
    const aiScene* scene =
        importer.ReadFile(path, aiProcess_ConvertToLeftHanded | aiProcess_Triangulate |
                                    aiProcess_JoinIdenticalVertices);
    if (scene == nullptr || scene->mRootNode == nullptr ||
        (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0)
        return std::nullopt;
    return ModelBuilder(*scene).Build();
}

}  // namespace engine
