// A development aid: reads the generated media set back with Assimp and libpng, the way the
// engine reads it, and reports what each file holds. Usage: mediacheck <folder with media/>.
// Exits non-zero when a file of the names table is missing or does not load as expected.
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <png.h>

#include <assimp/Importer.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/mediagen/names.h"

namespace {

using mediagen::MediaFile;
using mediagen::MediaKind;

// Table paths may use backslashes, which are turned into slashes here. The path is taken by value,
// so the table entry stays as it is.
std::filesystem::path OnDisk(const std::filesystem::path& root, std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return root / "media" / path;
}

// The world bounds of a model at rest after the loader's (90, 180, 0) turn, which sends model
// (x, y, z) to (-x, -z, -y).
void Bounds(const aiScene* scene, const aiNode* node, aiMatrix4x4 parent, aiVector3D& lo,
            aiVector3D& hi) {
    // Transforms accumulate from the root down, parent on the left, and the product is handed to
    // the children. Animation and bone weights are not applied, so the bounds are those of the
    // node hierarchy at rest.
    const aiMatrix4x4 m = parent * node->mTransformation;
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
        const aiMesh* mesh = scene->mMeshes[node->mMeshes[i]];
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            const aiVector3D p = m * mesh->mVertices[v];
            // Model point (1, 2, 3) becomes (-1, -3, -2).
            const aiVector3D w(-p.x, -p.z, -p.y);
            lo.x = std::min(lo.x, w.x), lo.y = std::min(lo.y, w.y), lo.z = std::min(lo.z, w.z);
            hi.x = std::max(hi.x, w.x), hi.y = std::max(hi.y, w.y), hi.z = std::max(hi.z, w.z);
        }
    }
    for (unsigned c = 0; c < node->mNumChildren; ++c)
        Bounds(scene, node->mChildren[c], m, lo, hi);
}

// Share of faces whose winding agrees with their vertex normals (1.0: all outward).
double OutwardShare(const aiScene* scene) {
    size_t good = 0, total = 0;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        const aiMesh* mesh = scene->mMeshes[i];
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            const aiVector3D a = mesh->mVertices[face.mIndices[0]];
            // `^` is Assimp's cross product, so the direction of n follows the index order of the
            // face.
            const aiVector3D n =
                (mesh->mVertices[face.mIndices[1]] - a) ^ (mesh->mVertices[face.mIndices[2]] - a);
            const aiVector3D vn = mesh->mNormals[face.mIndices[0]] +
                                  mesh->mNormals[face.mIndices[1]] +
                                  mesh->mNormals[face.mIndices[2]];
            // The sign alone matters, so the three normals are summed without averaging. A face
            // with no area has a zero cross product and counts as agreeing.
            good += (n * vn) >= 0;
            ++total;
        }
    }
    // A scene without faces counts as fully outward instead of dividing by zero.
    return total ? double(good) / total : 1;
}

bool CheckModel(const std::filesystem::path& file, const MediaFile& entry) {
    // The importer owns the scene, so it must live until the last use of `scene`.
    Assimp::Importer importer;
    // The left-handed conversion mirrors the geometry and flips the winding together, so the
    // comparison in OutwardShare keeps its meaning.
    const aiScene* scene =
        importer.ReadFile(file.string(), aiProcess_ConvertToLeftHanded | aiProcess_Triangulate |
                                             aiProcess_JoinIdenticalVertices);
    if (scene == nullptr) {
        std::printf("FAIL %s: %s\n", entry.path.c_str(), importer.GetErrorString());
        return false;
    }
    // Length of the first animation in its own ticks; a model without animation has 0 and passes
    // if its entry asks for no frames.
    const double duration = scene->mNumAnimations ? scene->mAnimations[0]->mDuration : 0;
    // Starts with the limits inverted so that the first vertex replaces both.
    aiVector3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
    Bounds(scene, scene->mRootNode, aiMatrix4x4(), lo, hi);
    size_t faces = 0;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i)
        faces += scene->mMeshes[i]->mNumFaces;
    const double outward = OutwardShare(scene);
    // Length and winding alone decide the result; bounds and face count are printed for the
    // reader. The share must exceed 0.97, so 97 faces of 100 fail and 98 pass.
    const bool ok = duration >= entry.minFrames && outward > 0.97;
    std::printf(
        "%s model %-44s frames %5.0f meshes %2u faces %5zu outward %.3f  x %7.1f..%-7.1f "
        "y %7.1f..%-7.1f z %7.1f..%-7.1f\n",
        ok ? "ok  " : "FAIL", entry.path.c_str(), duration, scene->mNumMeshes, faces, outward, lo.x,
        hi.x, lo.y, hi.y, lo.z, hi.z);
    return ok;
}

bool CheckPicture(const std::filesystem::path& file, const MediaFile& entry) {
    png_image image{};
    // The simplified libpng interface requires the version to be set and the rest zeroed before
    // reading begins.
    image.version = PNG_IMAGE_VERSION;
    // Reads the header, which is enough for the size; the pixels are not decoded, so damage
    // further on in the file goes unnoticed.
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        std::printf("FAIL %s: not a PNG\n", entry.path.c_str());
        return false;
    }
    const bool ok = int(image.width) == entry.width && int(image.height) == entry.height;
    std::printf("%s picture %-44s %ux%u\n", ok ? "ok  " : "FAIL", entry.path.c_str(), image.width,
                image.height);
    // The read is abandoned after the header, so the state that libpng allocated for it has to be
    // released here.
    png_image_free(&image);
    return ok;
}

// Checks the size alone, not the content: 1000 bytes still fail, 1001 pass.
bool CheckSize(const std::filesystem::path& file, const MediaFile& entry) {
    const auto size = std::filesystem::file_size(file);
    std::printf("%s file %-44s %ju bytes\n", size > 1000 ? "ok  " : "FAIL", entry.path.c_str(),
                static_cast<uintmax_t>(size));
    return size > 1000;
}

}  // namespace

// Exit status is 2 for a missing argument, 1 if some entry failed and 0 otherwise. A failed entry
// does not stop the loop, so one run reports them all.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: mediacheck <folder holding media/>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    int failures = 0;
    for (const MediaFile& entry : mediagen::AllMediaFiles()) {
        const std::filesystem::path file = OnDisk(root, entry.path);
        // Must come before the checks, because file_size in CheckSize throws for a file that does
        // not exist.
        if (!std::filesystem::exists(file)) {
            std::printf("FAIL missing %s\n", entry.path.c_str());
            ++failures;
            continue;
        }
        bool ok = true;
        switch (entry.kind) {
            case MediaKind::kModel:
                ok = CheckModel(file, entry);
                break;
            case MediaKind::kPicture:
                ok = CheckPicture(file, entry);
                break;
            default:
                ok = CheckSize(file, entry);
                break;
        }
        failures += !ok;
    }
    std::printf("%d failure(s)\n", failures);
    return failures == 0 ? 0 : 1;
}
