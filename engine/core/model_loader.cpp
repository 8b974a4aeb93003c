// Models: the file is parsed in the model worker, its answer checked here, and the pictures it
// names read in this process by the picture loader.
#include <algorithm>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>

#include "core/loaders.h"
#include "core/model_import.h"
#include "core/model_wire.h"
#include "core/model_worker.h"

namespace engine {
namespace {

// Whether the file is one the loader reads (the rule of ReadFileBytes): for the library reading
// the path itself.
bool IsReadableModelFile(const std::string& path) {
    uint64_t size = 0;
    return static_cast<bool>(OpenRegularFile(path, kMaxModelFileBytes, size));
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

// What earlier loads leave for later ones: the maze loads one wall block into hundreds of slots.
// The last model loaded is kept with the bytes of its file and of its pictures: a load whose file
// holds the same bytes, and whose pictures do too, copies the model from here instead of asking
// the worker and decoding them again. The files the worker failed on (refused, died on, ran out
// of time on) are kept by their bytes, the oldest dropped past a total size: a load of the same
// bytes fails at once instead of waiting out the time cap again.
struct LastLoad {
    std::vector<uint8_t> file;
    std::vector<std::string> pictureNames;
    PictureFiles pictures;
    Model model;
};
constexpr uint64_t kMaxFailedFileBytes = kMaxModelFileBytes;
struct EarlierLoads {
    std::mutex lock;
    std::optional<LastLoad> last;
    std::deque<std::vector<uint8_t>> failed;
    uint64_t failedBytes = 0;
};
EarlierLoads g_earlier;

std::shared_ptr<Model> CopyOfLastLoad(const std::vector<uint8_t>& file, const std::string& path) {
    const std::lock_guard<std::mutex> lock(g_earlier.lock);
    const std::optional<LastLoad>& last = g_earlier.last;
    if (!last || last->file != file || ReadPictures(last->pictureNames, path) != last->pictures)
        return nullptr;
    return std::make_shared<Model>(last->model);
}

bool FailedBefore(const std::vector<uint8_t>& file) {
    const std::lock_guard<std::mutex> lock(g_earlier.lock);
    return std::find(g_earlier.failed.begin(), g_earlier.failed.end(), file) !=
           g_earlier.failed.end();
}

void RememberFailure(const std::vector<uint8_t>& file) {
    const std::lock_guard<std::mutex> lock(g_earlier.lock);
    g_earlier.failed.push_back(file);
    g_earlier.failedBytes += file.size();
    while (g_earlier.failedBytes > kMaxFailedFileBytes) {
        g_earlier.failedBytes -= g_earlier.failed.front().size();
        g_earlier.failed.pop_front();
    }
}

// The worker's model for the file; nullopt when the worker failed on the file or its answer failed
// the check (`fileFailed`), or when no worker took the request.
std::optional<ImportedModel> ImportInWorker(const std::string& path, bool& fileFailed) {
    ModelWorkerAnswer answer = ParseInModelWorker(path);
    fileFailed = answer.kind == ModelWorkerAnswer::Kind::kFileFailed;
    if (answer.kind != ModelWorkerAnswer::Kind::kModel) return std::nullopt;
    auto imported = DecodeModel(answer.model);
    fileFailed = !imported;
    return imported;
}

}  // namespace

std::shared_ptr<Model> LoadModelFile(const std::string& path) {
    const auto file = ReadFileBytes(path);
    if (!file || FailedBefore(*file)) return nullptr;
    if (auto copy = CopyOfLastLoad(*file, path)) return copy;
    bool fileFailed = false;
    auto imported = ImportInWorker(path, fileFailed);
    // What the worker made of the file is kept only when it read the bytes read here: not while
    // the file is being written.
    if (!imported) {
        if (fileFailed && ReadFileBytes(path) == file) RememberFailure(*file);
        return nullptr;
    }
    std::vector<std::string> pictureNames = imported->textureNames;
    PictureFiles pictures = ReadPictures(pictureNames, path);
    auto model = WithPictures(std::move(*imported), pictures);
    if (ReadFileBytes(path) == file) {
        const std::lock_guard<std::mutex> lock(g_earlier.lock);
        g_earlier.last = LastLoad{*file, std::move(pictureNames), std::move(pictures), *model};
    }
    return model;
}

void ForgetEarlierModelLoads() {
    const std::lock_guard<std::mutex> lock(g_earlier.lock);
    g_earlier.last.reset();
    g_earlier.failed.clear();
    g_earlier.failedBytes = 0;
}

std::shared_ptr<Model> LoadModelFileInProcess(const std::string& path) {
    if (!IsReadableModelFile(path)) return nullptr;
    auto imported = ImportModelFile(path);
    if (!imported) return nullptr;
    const PictureFiles pictures = ReadPictures(imported->textureNames, path);
    return WithPictures(std::move(*imported), pictures);
}

}  // namespace engine
