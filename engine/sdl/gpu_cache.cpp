#include "gpu_cache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "hash.h"
#include "shaders.h"

namespace engine {
namespace {

// Interleaved vertex: position, normal, uv, four bone weights, then four bone ids as bytes.
constexpr int kFloatsPerVertex = 12;
constexpr GLsizei kStride = kFloatsPerVertex * sizeof(float) + 4;

void DeleteMesh(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    mesh = GpuMesh{};
}

template <typename T>
uint64_t HashVector(const std::vector<T>& values, uint64_t hash) {
    const uint64_t size = values.size();
    hash = HashValue(size, hash);
    return HashBytes(values.data(), values.size() * sizeof(T), hash);
}

uint64_t MeshKey(const Mesh& mesh) {
    uint64_t hash = HashVector(mesh.positions, kHashStart);
    hash = HashVector(mesh.normals, hash);
    hash = HashVector(mesh.uvs, hash);
    hash = HashVector(mesh.indices, hash);
    hash = HashVector(mesh.boneIds, hash);
    return HashVector(mesh.boneWeights, hash);
}

uint64_t TextureKey(const Pixels& pixels) {
    const int size[2] = {pixels.width, pixels.height};
    return HashVector(pixels.rgba, HashBytes(size, sizeof size));
}

bool IsSkinned(const Mesh& mesh, size_t vertices) {
    return mesh.boneIds.size() >= vertices * 4 && mesh.boneWeights.size() >= vertices * 4;
}

// The vertex's bones that move it: those of its four slots with a weight.
template <typename Visit>
void ForEachBoneOf(const Mesh& mesh, uint32_t vertex, Visit visit) {
    for (int k = 0; k < 4; ++k)
        if (mesh.boneWeights[vertex * 4 + k] != 0) visit(mesh.boneIds[vertex * 4 + k]);
}

// A palette being filled: the bones in it, and each model bone's place in it (-1: not in it).
class Palette {
  public:
    Palette() { place_.fill(-1); }
    bool Has(uint8_t bone) const { return place_[bone] >= 0; }
    size_t Size() const { return bones_.size(); }
    void Add(uint8_t bone) {
        if (Has(bone)) return;
        place_[bone] = static_cast<int16_t>(bones_.size());
        bones_.push_back(bone);
    }
    uint8_t PlaceOf(uint8_t bone) const {
        return static_cast<uint8_t>(std::max<int16_t>(place_[bone], 0));
    }
    std::vector<uint8_t> Take() {
        for (const uint8_t bone : bones_)
            place_[bone] = -1;
        return std::move(bones_);
    }

  private:
    std::array<int16_t, 256> place_;
    std::vector<uint8_t> bones_;
};

// How many bones of the triangle from `index` the palette lacks.
size_t MissingBones(const Mesh& mesh, const uint32_t* triangle, const Palette& palette) {
    std::array<uint8_t, 12> missing{};
    size_t count = 0;
    for (int c = 0; c < 3; ++c)
        ForEachBoneOf(mesh, triangle[c], [&](uint8_t bone) {
            if (!palette.Has(bone) && std::find(missing.begin(), missing.begin() + count, bone) ==
                                          missing.begin() + count)
                missing[count++] = bone;
        });
    return count;
}

// The mesh's vertex `v` as the GPU reads it, its bones named by their places in `palette`.
void AppendVertex(const Mesh& mesh, uint32_t v, bool skinned, const Palette& palette,
                  std::vector<uint8_t>& data) {
    float values[kFloatsPerVertex] = {};
    std::copy_n(&mesh.positions[v * 3], 3, values);
    if (mesh.normals.size() >= (v + 1) * 3) std::copy_n(&mesh.normals[v * 3], 3, values + 3);
    if (mesh.uvs.size() >= (v + 1) * 2) std::copy_n(&mesh.uvs[v * 2], 2, values + 6);
    if (skinned) std::copy_n(&mesh.boneWeights[v * 4], 4, values + 8);
    const size_t at = data.size();
    data.resize(at + kStride, 0);
    std::memcpy(&data[at], values, sizeof values);
    if (skinned)
        for (int k = 0; k < 4; ++k)
            data[at + sizeof values + k] = palette.PlaceOf(mesh.boneIds[v * 4 + k]);
}

// The vertices and triangles as uploaded. A skinned mesh's triangles go into parts greedily in
// index order, a new part when the next triangle's bones would not fit the program's palette;
// a mesh whose bones all fit is one part with its vertices as they are.
struct MeshData {
    std::vector<uint8_t> vertices;
    std::vector<uint32_t> indices;
    std::vector<BonePart> parts;
};

MeshData WholeMesh(const Mesh& mesh, size_t vertices, std::vector<uint32_t> indices,
                   Palette& palette) {
    MeshData out;
    const bool skinned = IsSkinned(mesh, vertices);
    out.vertices.reserve(vertices * kStride);
    for (uint32_t v = 0; v < vertices; ++v)
        AppendVertex(mesh, v, skinned, palette, out.vertices);
    if (skinned)
        out.parts.push_back(BonePart{0, static_cast<GLsizei>(indices.size()), palette.Take()});
    out.indices = std::move(indices);
    return out;
}

MeshData SplitMesh(const Mesh& mesh, const std::vector<uint32_t>& indices) {
    MeshData out;
    out.indices.reserve(indices.size());
    std::vector<uint32_t> copyOf;  // per vertex of the mesh: its copy in the part being filled
    Palette palette;
    size_t partStart = 0;  // the first triangle of the part being filled
    const size_t triangles = indices.size() / 3;
    for (size_t t = 0; t <= triangles; ++t) {
        const uint32_t* triangle = &indices[std::min(t, triangles - 1) * 3];
        const bool full = t == triangles || palette.Size() + MissingBones(mesh, triangle, palette) >
                                                static_cast<size_t>(shaders::kMaxBones);
        if (full) {
            // The part's vertices are copied, each once, with its bones' places in the palette.
            copyOf.assign(mesh.positions.size() / 3, ~0u);
            const auto first = static_cast<uint32_t>(partStart * 3);
            for (size_t i = first; i < t * 3; ++i) {
                uint32_t& copy = copyOf[indices[i]];
                if (copy == ~0u) {
                    copy = static_cast<uint32_t>(out.vertices.size() / kStride);
                    AppendVertex(mesh, indices[i], true, palette, out.vertices);
                }
                out.indices.push_back(copy);
            }
            out.parts.push_back(
                BonePart{first, static_cast<GLsizei>((t - partStart) * 3), palette.Take()});
            partStart = t;
            if (t == triangles) break;
        }
        for (int c = 0; c < 3; ++c)
            ForEachBoneOf(mesh, triangle[c], [&palette](uint8_t bone) { palette.Add(bone); });
    }
    return out;
}

MeshData MeshDataOf(const Mesh& mesh, size_t vertices, std::vector<uint32_t> indices) {
    Palette palette;
    if (!IsSkinned(mesh, vertices) || indices.empty())
        return WholeMesh(mesh, vertices, std::move(indices), palette);
    for (uint32_t v = 0; v < vertices; ++v)
        ForEachBoneOf(mesh, v, [&palette](uint8_t bone) { palette.Add(bone); });
    if (palette.Size() <= static_cast<size_t>(shaders::kMaxBones))
        return WholeMesh(mesh, vertices, std::move(indices), palette);
    return SplitMesh(mesh, indices);
}

GpuMesh UploadMesh(const Mesh& mesh) {
    GpuMesh gpu;
    const size_t vertices = mesh.positions.size() / 3;
    if (vertices == 0 || mesh.indices.empty()) return gpu;
    // Indices past the vertices would read outside the buffer; such a triangle is dropped.
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size());
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        if (mesh.indices[i] < vertices && mesh.indices[i + 1] < vertices &&
            mesh.indices[i + 2] < vertices)
            indices.insert(indices.end(), &mesh.indices[i], &mesh.indices[i] + 3);
    gpu.skinned = IsSkinned(mesh, vertices);
    MeshData uploaded = MeshDataOf(mesh, vertices, std::move(indices));
    const std::vector<uint8_t>& data = uploaded.vertices;
    const std::vector<uint32_t>& drawn = uploaded.indices;
    gpu.parts = std::move(uploaded.parts);
    glGenVertexArrays(1, &gpu.vertexArray);
    glBindVertexArray(gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size()), data.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(drawn.size() * sizeof(uint32_t)),
                 drawn.data(), GL_STATIC_DRAW);
    const auto offset = [](size_t floats) {
        return reinterpret_cast<const void*>(floats * sizeof(float));
    };
    using namespace shaders;
    glEnableVertexAttribArray(kPositionAt);
    glVertexAttribPointer(kPositionAt, 3, GL_FLOAT, GL_FALSE, kStride, offset(0));
    glEnableVertexAttribArray(kNormalAt);
    glVertexAttribPointer(kNormalAt, 3, GL_FLOAT, GL_FALSE, kStride, offset(3));
    glEnableVertexAttribArray(kUvAt);
    glVertexAttribPointer(kUvAt, 2, GL_FLOAT, GL_FALSE, kStride, offset(6));
    glEnableVertexAttribArray(kWeightsAt);
    glVertexAttribPointer(kWeightsAt, 4, GL_FLOAT, GL_FALSE, kStride, offset(8));
    glEnableVertexAttribArray(kBonesAt);
    glVertexAttribIPointer(kBonesAt, 4, GL_UNSIGNED_BYTE, kStride, offset(kFloatsPerVertex));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(drawn.size());
    return gpu;
}

}  // namespace

namespace {

uint8_t AlphaUseOfTexel(uint8_t alpha) {
    if (alpha == 0) return kAlphaKeyed;
    return alpha != 255 ? kAlphaPartial : 0;
}

}  // namespace

uint8_t AlphaUseOf(const Pixels& pixels) {
    uint8_t use = 0;
    for (size_t i = 3; i < pixels.rgba.size(); i += 4)
        use |= AlphaUseOfTexel(pixels.rgba[i]);
    return use;
}

PixelRect SeeThroughPartOf(const Pixels& pixels) {
    if (pixels.rgba.size() < static_cast<size_t>(pixels.width) * pixels.height * 4)
        return PixelRect{0, 0, pixels.width, pixels.height};
    PixelRect part{pixels.width, pixels.height, 0, 0};
    for (int y = 0; y < pixels.height; ++y) {
        const uint8_t* row = &pixels.rgba[static_cast<size_t>(y) * pixels.width * 4];
        for (int x = 0; x < pixels.width; ++x)
            if (row[x * 4 + 3] != 255) {
                part.x1 = std::min(part.x1, x);
                part.x2 = std::max(part.x2, x + 1);
                part.y1 = std::min(part.y1, y);
                part.y2 = y + 1;
            }
    }
    return part.Empty() ? PixelRect{} : part;
}

namespace {

constexpr int kTileSide = 32;
// Smaller pictures are drawn whole: their pieces would save less than their draws cost.
constexpr int kTiledArea = 256 * 256;

// The AlphaUse flags of the texels in [x1, x2) x [y1, y2), and whether any of them shows.
uint8_t AlphaUseOfTile(const Pixels& pixels, int x1, int y1, int x2, int y2, bool& visible) {
    uint8_t use = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            const uint8_t a = pixels.rgba[(static_cast<size_t>(y) * pixels.width + x) * 4 + 3];
            use |= AlphaUseOfTexel(a);
            visible = visible || a != 0;
        }
    return use;
}

// Whether the picture is drawn in pieces; fills `tiles` (and its buffer) when it is.
bool TilePicture(const Pixels& pixels, uint8_t alpha, PictureTiles& tiles) {
    const int w = pixels.width, h = pixels.height;
    if ((alpha & kAlphaKeyed) == 0 || w * h < kTiledArea ||
        pixels.rgba.size() < static_cast<size_t>(w) * h * 4)
        return false;
    std::array<std::vector<float>, 4> corners;
    for (int y1 = 0; y1 < h; y1 += kTileSide) {
        const int y2 = std::min(y1 + kTileSide, h);
        int runStart = 0, runUse = -1;
        const auto endRun = [&](int x2) {
            if (runUse < 0) return;
            const float u1 = static_cast<float>(runStart) / w, u2 = static_cast<float>(x2) / w;
            const float v1 = static_cast<float>(y1) / h, v2 = static_cast<float>(y2) / h;
            corners[runUse].insert(corners[runUse].end(),
                                   {u1, v1, u2, v1, u2, v2, u1, v1, u2, v2, u1, v2});
        };
        for (int x1 = 0; x1 < w; x1 += kTileSide) {
            bool visible = false;
            const uint8_t use =
                AlphaUseOfTile(pixels, x1, y1, std::min(x1 + kTileSide, w), y2, visible);
            const int tileUse = visible ? use : -1;
            if (tileUse == runUse) continue;
            endRun(x1);
            runStart = x1;
            runUse = tileUse;
        }
        endRun(w);
    }
    std::vector<float> all;
    for (size_t use = 0; use < corners.size(); ++use) {
        tiles.first[use] = static_cast<GLint>(all.size() / 2);
        tiles.count[use] = static_cast<GLint>(corners[use].size() / 2);
        all.insert(all.end(), corners[use].begin(), corners[use].end());
    }
    // A picture may be uploaded between a draw's binding of its buffer and its use.
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    if (tiles.buffer == 0) glGenBuffers(1, &tiles.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, tiles.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(float)), all.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(bound));
    return true;
}

}  // namespace

namespace {

// The next smaller mipmap level of `level` (at least one texel each way), each texel the mean of
// the two by two it covers; an odd last column or row is left out, as the level sizes round down.
Pixels HalvedLevel(const Pixels& level) {
    Pixels half;
    half.width = std::max(1, level.width / 2);
    half.height = std::max(1, level.height / 2);
    half.rgba.resize(static_cast<size_t>(half.width) * half.height * 4);
    const auto at = [&level](int x, int y) {
        return &level.rgba[(static_cast<size_t>(std::min(y, level.height - 1)) * level.width +
                            std::min(x, level.width - 1)) *
                           4];
    };
    uint8_t* out = half.rgba.data();
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x, out += 4) {
            const uint8_t *a = at(2 * x, 2 * y), *b = at(2 * x + 1, 2 * y);
            const uint8_t *c = at(2 * x, 2 * y + 1), *d = at(2 * x + 1, 2 * y + 1);
            for (int k = 0; k < 4; ++k)
                out[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    return half;
}

}  // namespace

GLuint UploadTexture(GLuint texture, const Pixels& pixels) {
    if (texture == 0) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (pixels.Empty() ||
        pixels.rgba.size() < static_cast<size_t>(pixels.width) * pixels.height * 4) {
        const uint8_t none[4] = {0, 0, 0, 0};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, none);
        return texture;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.rgba.data());
    // The smaller levels are made here, not by glGenerateMipmap: llvmpipe renders those into the
    // texture, and a frame that draws with such textures is handed to its rasterizer threads
    // and waited for halfway (one hand-over more in every stage frame).
    if (pixels.width == 1 && pixels.height == 1) return texture;
    Pixels level = HalvedLevel(pixels);
    for (GLint index = 1;; ++index) {
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, level.rgba.data());
        if (level.width == 1 && level.height == 1) return texture;
        level = HalvedLevel(level);
    }
}

ModelCache::~ModelCache() {
    for (auto& [key, gpu] : models_)
        Release(gpu);
}

GpuMesh ModelCache::ShareMesh(const Mesh& mesh) {
    if (mesh.positions.empty() || mesh.indices.empty()) return GpuMesh{};  // nothing to draw
    const uint64_t key = MeshKey(mesh);
    Shared<GpuMesh>& shared = meshes_[key];
    if (shared.users++ == 0) {
        shared.resource = UploadMesh(mesh);
        meshKeys_[shared.resource.vertexArray] = key;
    }
    return shared.resource;
}

GLuint ModelCache::ShareTexture(const Pixels& pixels) {
    const uint64_t key = TextureKey(pixels);
    Shared<GLuint>& shared = textures_[key];
    if (shared.users++ == 0) {
        shared.resource = UploadTexture(0, pixels);
        textureKeys_[shared.resource] = key;
    }
    return shared.resource;
}

void ModelCache::Release(GpuModel& gpu) {
    for (GpuMesh& mesh : gpu.meshes) {
        if (mesh.vertexArray == 0) continue;
        const auto key = meshKeys_.find(mesh.vertexArray);
        if (key == meshKeys_.end()) continue;
        const auto shared = meshes_.find(key->second);
        if (--shared->second.users == 0) {
            DeleteMesh(shared->second.resource);
            meshes_.erase(shared);
            meshKeys_.erase(key);
        }
    }
    for (GLuint texture : gpu.textures) {
        const auto key = textureKeys_.find(texture);
        if (key == textureKeys_.end()) continue;
        const auto shared = textures_.find(key->second);
        if (--shared->second.users == 0) {
            glDeleteTextures(1, &texture);
            textures_.erase(shared);
            textureKeys_.erase(key);
        }
    }
    gpu.meshes.clear();
    gpu.textures.clear();
    gpu.texturesAlpha.clear();
    gpu.boxes.clear();
    gpu.runs.clear();
}

const GpuModel& ModelCache::Get(const std::shared_ptr<Model>& model) {
    GpuModel& gpu = models_[model.get()];
    if (gpu.model != nullptr && gpu.version == model->version) return gpu;
    Release(gpu);
    gpu.model = model;
    gpu.version = model->version;
    gpu.radius = 0;
    gpu.flat = model->meshes.size() == 1 ? FlatRectangleOf(model->meshes[0]) : std::nullopt;
    for (const Mesh& mesh : model->meshes) {
        gpu.meshes.push_back(ShareMesh(mesh));
        gpu.boxes.push_back(BoxOf(mesh));
        // Runs of 8 triangles: four squares of one ring of the sky, four of a row of the floor.
        // A mesh split by its bones has its triangles in another order: it is drawn whole.
        const bool split = gpu.meshes.back().parts.size() > 1;
        gpu.runs.push_back(split ? std::vector<TriangleRun>{} : TriangleRunsOf(mesh, 8, 256));
        for (size_t i = 0; i + 2 < mesh.positions.size(); i += 3) {
            const float* p = &mesh.positions[i];
            gpu.radius = std::max(gpu.radius, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
        }
    }
    for (const Texture& texture : model->textures) {
        gpu.textures.push_back(ShareTexture(texture.pixels));
        gpu.texturesAlpha.push_back(AlphaUseOf(texture.pixels));
    }
    return gpu;
}

void ModelCache::ReleaseUnused() {
    for (auto it = models_.begin(); it != models_.end();) {
        if (it->second.model.use_count() <= 1) {
            Release(it->second);
            it = models_.erase(it);
        } else {
            ++it;
        }
    }
}

ImageCache::~ImageCache() {
    for (Entry& entry : entries_) {
        if (entry.texture != 0) glDeleteTextures(1, &entry.texture);
        if (entry.tiles.buffer != 0) glDeleteBuffers(1, &entry.tiles.buffer);
    }
}

GLuint ImageCache::Get(const State& state, int id) {
    const Image* image = state.images.Find(id);
    if (image == nullptr || image->pixels.Empty()) return 0;
    if (static_cast<size_t>(id) >= entries_.size()) entries_.resize(id + 1);
    Entry& entry = entries_[id];
    // The version alone could repeat after an engine reset; the pixels' address and size change
    // along with it.
    const bool current = entry.texture != 0 && entry.version == image->version &&
                         entry.data == image->pixels.rgba.data() &&
                         entry.width == image->pixels.width && entry.height == image->pixels.height;
    if (!current) {
        entry.texture = UploadTexture(entry.texture, image->pixels);
        entry.alpha = AlphaUseOf(image->pixels);
        entry.seeThrough = entry.alpha != 0 ? SeeThroughPartOf(image->pixels) : PixelRect{};
        entry.tiled = TilePicture(image->pixels, entry.alpha, entry.tiles);
        entry.version = image->version;
        entry.data = image->pixels.rgba.data();
        entry.width = image->pixels.width;
        entry.height = image->pixels.height;
    }
    return entry.texture;
}

}  // namespace engine
