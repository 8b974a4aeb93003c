#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <assimp/Importer.hpp>
#include <map>

#include "core/model_import.h"

namespace engine {
namespace {

// Assimp keeps matrices for column vectors; the engine uses row vectors, so it transposes.
Mat4 ToMat4(const aiMatrix4x4& a) {
    Mat4 r;
    const float in[16] = {a.a1, a.b1, a.c1, a.d1, a.a2, a.b2, a.c2, a.d2,
                          a.a3, a.b3, a.c3, a.d3, a.a4, a.b4, a.c4, a.d4};
    for (int i = 0; i < 16; ++i)
        r.m[i] = in[i];
    return r;
}

class ModelBuilder {
  public:
    explicit ModelBuilder(const aiScene& scene) : scene_(scene) {}

    ImportedModel Build() {
        model_ = &result_.model;
        AddNode(*scene_.mRootNode, -1);
        AddAnimation();
        for (unsigned i = 0; i < scene_.mNumMeshes; ++i)
            AddMesh(i);
        return std::move(result_);
    }

  private:
    void AddNode(const aiNode& node, int parent) {
        const int index = static_cast<int>(model_->nodes.size());
        model_->nodes.push_back(Node{node.mName.C_Str(), parent, ToMat4(node.mTransformation), -1});
        nodeByName_[node.mName.C_Str()] = index;
        for (unsigned m = 0; m < node.mNumMeshes; ++m)
            meshNode_[node.mMeshes[m]] = index;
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

    void AddMesh(unsigned index) {
        const aiMesh& source = *scene_.mMeshes[index];
        Mesh mesh;
        mesh.node = meshNode_.count(index) ? meshNode_[index] : 0;
        mesh.material = MaterialFor(source.mMaterialIndex);
        for (unsigned v = 0; v < source.mNumVertices; ++v) {
            mesh.positions.insert(
                mesh.positions.end(),
                {source.mVertices[v].x, source.mVertices[v].y, source.mVertices[v].z});
            if (source.mNormals != nullptr)
                mesh.normals.insert(mesh.normals.end(), {source.mNormals[v].x, source.mNormals[v].y,
                                                         source.mNormals[v].z});
            else
                mesh.normals.insert(mesh.normals.end(), {0.0f, 0.0f, -1.0f});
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
        AddBones(source, mesh);
        model_->meshes.push_back(std::move(mesh));
    }

    void AddBones(const aiMesh& source, Mesh& mesh) {
        if (source.mNumBones == 0) return;
        mesh.boneIds.assign(source.mNumVertices * 4, 0);
        mesh.boneWeights.assign(source.mNumVertices * 4, 0.0f);
        for (unsigned b = 0; b < source.mNumBones; ++b) {
            const aiBone& bone = *source.mBones[b];
            auto node = nodeByName_.find(bone.mName.C_Str());
            if (node == nodeByName_.end() || model_->bones.size() >= 255) continue;
            const auto boneIndex = static_cast<uint8_t>(model_->bones.size());
            model_->bones.push_back(Bone{node->second, ToMat4(bone.mOffsetMatrix)});
            for (unsigned w = 0; w < bone.mNumWeights; ++w) {
                const aiVertexWeight& weight = bone.mWeights[w];
                if (weight.mVertexId >= source.mNumVertices) continue;
                // The vertex's weakest influence slot takes the new bone.
                float* weights = &mesh.boneWeights[weight.mVertexId * 4];
                int slot = 0;
                for (int s = 1; s < 4; ++s)
                    if (weights[s] < weights[slot]) slot = s;
                if (weights[slot] >= weight.mWeight) continue;
                weights[slot] = weight.mWeight;
                mesh.boneIds[weight.mVertexId * 4 + slot] = boneIndex;
            }
        }
    }

    const aiScene& scene_;
    ImportedModel result_;
    Model* model_ = nullptr;
    std::map<std::string, int> nodeByName_;
    std::map<unsigned, int> meshNode_;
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
