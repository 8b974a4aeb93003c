// Models: the file is parsed in the model worker, its answer checked here, and the pictures it
// names read in this process by the picture loader.
#include <filesystem>
#include <mutex>
#include <optional>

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

// The bytes of the pictures a model names, read from its folder: nullopt for one that can't
// be read.
using PictureFiles = std::vector<std::optional<std::vector<uint8_t>>>;

PictureFiles ReadPictures(const std::vector<std::string>& names, const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    PictureFiles files;
    for (const std::string& name : names)
        files.push_back(ReadFileBytes((folder / name).string()));
    return files;
}

// Decodes the model's pictures; a picture that can't be read or decoded leaves its materials
// untextured.
std::shared_ptr<Model> WithPictures(ImportedModel imported, const PictureFiles& pictures) {
    auto model = std::make_shared<Model>(std::move(imported.model));
    std::vector<int> textureOfName(pictures.size(), -1);
    for (size_t i = 0; i < pictures.size(); ++i) {
        Texture texture;
        if (!pictures[i] || !DecodePicture(*pictures[i], texture.pixels)) continue;
        textureOfName[i] = static_cast<int>(model->textures.size());
        model->textures.push_back(std::move(texture));
    }
    for (Mesh& mesh : model->meshes)
        if (mesh.material.texture >= 0)
            mesh.material.texture = textureOfName[mesh.material.texture];
    return model;
}

// The last model loaded, with the bytes of its file and of its pictures: the maze loads one
// wall block into hundreds of slots. A load whose file holds the same bytes, and whose pictures
// do too, copies the model from here instead of asking the worker and decoding them again.
struct LastLoad {
    std::vector<uint8_t> file;
    std::vector<std::string> pictureNames;
    PictureFiles pictures;
    Model model;
};
std::mutex g_lastLoadLock;
std::optional<LastLoad> g_lastLoad;

std::shared_ptr<Model> CopyOfLastLoad(const std::vector<uint8_t>& file, const std::string& path) {
    const std::lock_guard<std::mutex> lock(g_lastLoadLock);
    if (!g_lastLoad || g_lastLoad->file != file ||
        ReadPictures(g_lastLoad->pictureNames, path) != g_lastLoad->pictures)
        return nullptr;
    return std::make_shared<Model>(g_lastLoad->model);
}

}  // namespace

std::shared_ptr<Model> LoadModelFile(const std::string& path) {
    if (!WithinSizeBound(path)) return nullptr;
    const auto file = ReadFileBytes(path);
    if (!file) return nullptr;
    if (auto copy = CopyOfLastLoad(*file, path)) return copy;
    const auto answer = ParseInModelWorker(path);
    if (!answer) return nullptr;
    auto imported = DecodeModel(*answer);
    if (!imported) return nullptr;
    std::vector<std::string> pictureNames = imported->textureNames;
    PictureFiles pictures = ReadPictures(pictureNames, path);
    auto model = WithPictures(std::move(*imported), pictures);
    // Kept only when the worker read the bytes read here: not while the file is being written.
    if (ReadFileBytes(path) == file) {
        const std::lock_guard<std::mutex> lock(g_lastLoadLock);
        g_lastLoad = LastLoad{*file, std::move(pictureNames), std::move(pictures), *model};
    }
    return model;
}

void ForgetLastModelLoad() {
    const std::lock_guard<std::mutex> lock(g_lastLoadLock);
    g_lastLoad.reset();
}

std::shared_ptr<Model> LoadModelFileInProcess(const std::string& path) {
    if (!WithinSizeBound(path)) return nullptr;
    auto imported = ImportModelFile(path);
    if (!imported) return nullptr;
    const PictureFiles pictures = ReadPictures(imported->textureNames, path);
    return WithPictures(std::move(*imported), pictures);
}

}  // namespace engine
