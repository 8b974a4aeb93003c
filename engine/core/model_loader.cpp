// Models: the file is parsed in the model worker, its answer checked here, and the pictures it
// names read in this process by the picture loader.
#include <filesystem>

#include "core/loaders.h"
#include "core/model_import.h"
#include "core/model_wire.h"
#include "core/model_worker.h"

namespace engine {
namespace {

bool WithinSizeBound(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    const auto size = std::filesystem::file_size(path, error);
    return !error && size <= kMaxModelFileBytes;
}

// Reads the pictures the model names, from its folder; a picture that can't be read leaves its
// materials untextured.
std::shared_ptr<Model> WithPictures(ImportedModel imported, const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    auto model = std::make_shared<Model>(std::move(imported.model));
    std::vector<int> textureOfName(imported.textureNames.size(), -1);
    for (size_t i = 0; i < imported.textureNames.size(); ++i) {
        Texture texture;
        if (!LoadPictureFile((folder / imported.textureNames[i]).string(), texture.pixels))
            continue;
        textureOfName[i] = static_cast<int>(model->textures.size());
        model->textures.push_back(std::move(texture));
    }
    for (Mesh& mesh : model->meshes)
        if (mesh.material.texture >= 0)
            mesh.material.texture = textureOfName[mesh.material.texture];
    return model;
}

}  // namespace

std::shared_ptr<Model> LoadModelFile(const std::string& path) {
    if (!WithinSizeBound(path)) return nullptr;
    const auto answer = ParseInModelWorker(path);
    if (!answer) return nullptr;
    auto imported = DecodeModel(*answer);
    if (!imported) return nullptr;
    return WithPictures(std::move(*imported), path);
}

std::shared_ptr<Model> LoadModelFileInProcess(const std::string& path) {
    if (!WithinSizeBound(path)) return nullptr;
    auto imported = ImportModelFile(path);
    if (!imported) return nullptr;
    return WithPictures(std::move(*imported), path);
}

}  // namespace engine
