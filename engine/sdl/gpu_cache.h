// GPU copies of the core's models and images: uploaded once, uploaded again when their version
// changes, released when the core lets them go.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/state.h"
#include "visibility.h"

namespace engine {

// Triangles of a skinned mesh drawn with one palette of bones: its vertices name their bones by
// place in `bones`, which holds the model's bone numbers (Model::bones), at most the program's
// bone limit of them.
struct BonePart {
    uint32_t firstIndex = 0;
    GLsizei indexCount = 0;
    std::vector<uint8_t> bones;
};

struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    bool skinned = false;
    // Skinned: its triangles by palette, in index order; one part unless the mesh uses more
    // bones than the program holds, when its vertices are copied into each part that needs them.
    std::vector<BonePart> parts;
};

struct GpuModel {
    std::shared_ptr<const Model> model;  // kept so that the address stays this model's
    uint32_t version = 0;
    std::vector<GpuMesh> meshes;                 // one per Model::meshes entry
    std::vector<GLuint> textures;                // one per Model::textures entry
    std::vector<uint8_t> texturesAlpha;          // the AlphaUse flags of each texture
    float radius = 0;                            // the farthest vertex from the model's origin
    std::vector<LocalBox> boxes;                 // one per Model::meshes entry
    std::vector<std::vector<TriangleRun>> runs;  // per mesh: none unless drawn in parts
    std::optional<FlatRectangle> flat;           // of its one mesh, when it is a flat rectangle
};

class ModelCache {
  public:
    ~ModelCache();
    // The GPU copy of `model`, uploaded on first use and again when its version changed.
    const GpuModel& Get(const std::shared_ptr<Model>& model);
    // Releases the copies of models that nothing in the core holds any more.
    void ReleaseUnused();

  private:
    // Models loaded from the same file are separate copies in the core (every wall block is);
    // on the GPU they share one copy of each mesh and picture, found by content.
    template <typename T>
    struct Shared {
        T resource{};
        int users = 0;
    };
    GpuMesh ShareMesh(const Mesh& mesh);
    GLuint ShareTexture(const Pixels& pixels);
    void Release(GpuModel& gpu);

    std::unordered_map<const Model*, GpuModel> models_;
    std::unordered_map<uint64_t, Shared<GpuMesh>> meshes_;
    std::unordered_map<uint64_t, Shared<GLuint>> textures_;
    std::unordered_map<GLuint, uint64_t> textureKeys_;
    std::unordered_map<GLuint, uint64_t> meshKeys_;  // by vertex array
};

// A rectangle of pixels, origin top left, x2 and y2 exclusive.
struct PixelRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool Empty() const { return x2 <= x1 || y2 <= y1; }
    bool operator==(const PixelRect&) const = default;
};

// A large picture with cut-out texels (a frame around the screen) is drawn in pieces, so that
// the texels it leaves out cost nothing: runs of 32x32 tiles along each row of tiles that share
// their alpha use, without the tiles that have no visible texel.
struct PictureTiles {
    GLuint buffer = 0;  // corners (x, y) in 0..1 of the picture, six to a piece
    // By the pieces' AlphaUse flags: their first corner in `buffer` and their corner count.
    std::array<GLint, 4> first{}, count{};
};

class ImageCache {
  public:
    ~ImageCache();
    // The texture of image `id`, 0 when it does not exist.
    GLuint Get(const State& state, int id);
    // The AlphaUse flags of image `id` as last returned by Get.
    uint8_t AlphaOf(int id) const {
        return id >= 0 && static_cast<size_t>(id) < entries_.size() ? entries_[id].alpha : 0;
    }
    // The smallest rectangle of image `id` (as last returned by Get) that holds all its texels
    // that are not fully opaque; empty for an opaque picture.
    PixelRect SeeThroughOf(int id) const {
        return id >= 0 && static_cast<size_t>(id) < entries_.size() ? entries_[id].seeThrough
                                                                    : PixelRect{};
    }
    // The pieces of image `id` as last returned by Get, null when it is drawn whole.
    const PictureTiles* TilesOf(int id) const {
        return id >= 0 && static_cast<size_t>(id) < entries_.size() && entries_[id].tiled
                   ? &entries_[id].tiles
                   : nullptr;
    }

  private:
    struct Entry {
        uint8_t alpha = 0;
        PixelRect seeThrough;
        bool tiled = false;
        PictureTiles tiles;
        GLuint texture = 0;
        uint32_t version = 0;
        const uint8_t* data = nullptr;
        int width = 0, height = 0;
    };
    std::vector<Entry> entries_;
};

// What a picture's alpha asks of the renderer, as flags: fully transparent texels (what the
// colour key leaves) are cut out; texels between transparent and opaque need blending.
enum AlphaUse : uint8_t { kAlphaKeyed = 1, kAlphaPartial = 2 };
uint8_t AlphaUseOf(const Pixels& pixels);
// The smallest rectangle holding every texel that is not fully opaque.
PixelRect SeeThroughPartOf(const Pixels& pixels);
// Uploads RGBA pixels into `texture` (made when 0) with mipmaps; returns the texture.
GLuint UploadTexture(GLuint texture, const Pixels& pixels);

}  // namespace engine
