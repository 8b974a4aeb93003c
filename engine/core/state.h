// The engine's state: the one source of truth for time, frames, every numbered resource and the
// input snapshot. The API functions change it; backends only read it to present a frame and feed
// time and input through the Backend interface.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend.h"

namespace engine {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
};

// Row-major 4x4 matrix used with row vectors (v' = v * M), as the game's world is left-handed
// with the translation in the last row.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// Pixels are RGBA, 8 bits a channel, rows top to bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool Empty() const { return width <= 0 || height <= 0; }
};

struct Material {
    std::array<float, 4> diffuse{1, 1, 1, 1};
    std::array<float, 3> emissive{0, 0, 0};
    std::array<float, 3> specular{0, 0, 0};
    float power = 0;
    int texture = -1;  // index into Model::textures, -1 for none
};

struct Mesh {
    std::vector<float> positions;   // x, y, z per vertex
    std::vector<float> normals;     // x, y, z per vertex
    std::vector<float> uvs;         // u, v per vertex
    std::vector<uint32_t> indices;  // triangles
    Material material;
    int node = 0;  // the frame (node) whose global transform places this mesh
    // Skinned meshes: up to four bone influences a vertex; bones index Model::bones.
    std::vector<uint8_t> boneIds;    // 4 per vertex
    std::vector<float> boneWeights;  // 4 per vertex
};

template <typename T>
struct Key {
    float time = 0;
    T value;
};

struct Channel {
    std::vector<Key<Vec3>> position;
    std::vector<Key<Quat>> rotation;
    std::vector<Key<Vec3>> scale;
};

struct Node {
    std::string name;
    int parent = -1;
    Mat4 local;        // bind-pose local transform
    int channel = -1;  // animation channel of this node, -1 for none
};

struct Bone {
    int node = 0;
    Mat4 offset;  // mesh space to bone space
};
// A model's bones: a vertex names its bones in one byte each (Mesh::boneIds).
inline constexpr size_t kMaxModelBones = 256;

struct Texture {
    Pixels pixels;
    uint32_t version = 0;
};

// A loaded or generated model, shared by every object and instance that shows it.
struct Model {
    std::vector<Node> nodes;  // parents come before children
    std::vector<Mesh> meshes;
    std::vector<Bone> bones;
    std::vector<Channel> channels;
    std::vector<Texture> textures;  // the pictures the model's materials name
    float frameCount = 0;           // the animation's length in frames (ticks); 0 without animation
    uint32_t version = 0;           // bumped when the geometry changes, so a renderer re-uploads it
};

enum class PlayMode : uint8_t { kStopped, kOnce, kLoop };

struct Object {
    bool exists = false;
    std::shared_ptr<Model> model;
    int instanceOf = 0;  // source object id for an instance, else 0
    Vec3 position;
    Vec3 angle;                 // degrees, applied X then Y then Z
    Vec3 scale{100, 100, 100};  // percent
    bool visible = true;
    int transparency = 0;     // 0 opaque, 1 alpha blended with the colour key as cut-out
    float alphaFactor = 100;  // percent
    std::array<uint8_t, 3> emissive{0, 0, 0};
    bool colored = false;
    std::array<uint8_t, 3> color{255, 255, 255};
    int textureImage = 0;  // image id from TextureObject, 0 for the model's own textures
    int textureMode = 0;   // wrap mode chosen by SetObjectTextureMode
    int textureMipMode = 0;
    bool cull = true;
    bool lit = true;
    bool shadow = true;
    bool ghost = false;
    // Animation, in frames; speed in percent of one frame per Sync.
    float frame = 0;
    float playStart = 0;
    float playEnd = 0;
    PlayMode play = PlayMode::kStopped;
    float speed = 100;
};

struct Image {
    bool exists = false;
    Pixels pixels;
    int loadFlag = 0;
    uint32_t version = 0;  // bumped whenever the pixels change
};

struct Bitmap {
    bool exists = false;
    Pixels pixels;
};

struct Sprite {
    bool exists = false;
    int x = 0, y = 0;
    int image = 0;
    bool visible = true;
    int alpha = 255;
    float angle = 0;
    int backSave = 0;
    int transparent = 1;
    uint64_t order = 0;  // creation order: sprites are drawn oldest first
};

// Playback state of a sound or music track, kept on the engine's clock so that "is it still
// playing" has the same answer with or without an audio device.
struct Playback {
    bool exists = false;
    std::string path;  // the file on disk, for a backend that plays it
    uint32_t lengthMs = 0;
    bool playing = false;
    bool looping = false;
    uint32_t startedAt = 0;
};

struct Emitter {
    bool exists = false;
    int image = 0;
    int frequency = 0;
    float radius = 0;
    int emissions = 0;
    int life = 100;
    float velocity = 0;
    float speed = 0;
    float gravity = 0;
    Vec3 position;
    Vec3 rotation;
    uint32_t seed = 1;
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifeSpan = 0;
        bool alive = false;
    };
    std::vector<Particle> particles;  // fixed pool, sized at creation
    float emitCarry = 0;
};

struct Light {
    bool exists = false;
    bool point = false;
    Vec3 position;
    std::array<uint8_t, 3> color{255, 255, 255};
    float range = 1000;
};

struct Camera {
    Vec3 position;
    Vec3 angle;  // degrees, X then Y then Z
    float nearRange = 1;
    float farRange = 3000;
    float fov = 61.9f;  // vertical field of view in degrees
    int viewX1 = 0, viewY1 = 0, viewX2 = 800, viewY2 = 600;
};

struct Movie {
    bool exists = false;
    std::string path;
    bool playing = false;
    int targetImage = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint32_t startedAt = 0;
    uint32_t lengthMs = 0;
};

// One 2D operation on the screen, drawn by the backend in the frame that the next Sync presents.
struct DrawOp {
    enum class Kind : uint8_t { kClear, kBox, kPaste } kind = Kind::kClear;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::array<uint8_t, 3> color{0, 0, 0};
    int image = 0;
    bool transparent = false;
};

struct Display {
    int windowWidth = 640, windowHeight = 480;
    int modeWidth = 640, modeHeight = 480, modeDepth = 32;
    std::string title;
    bool fullscreen = false;
    bool mouseHidden = false;
    bool escapeEnabled = true;
    bool autoSync = true;
    bool autoCamera = true;
    bool backdrop = true;
    int layoutStyle = 0, layoutCaption = 0, layoutIcon = 0;
};

template <typename T>
class Slots {
  public:
    // The slot of `id`, made on demand for ids 0 .. kMaxId; nullptr otherwise.
    T* Make(int id) {
        if (id < 0 || id > kMaxId) return nullptr;
        if (static_cast<size_t>(id) >= items_.size()) items_.resize(id + 1);
        return &items_[id];
    }
    // The existing resource `id`, or nullptr.
    T* Find(int id) {
        if (id < 0 || static_cast<size_t>(id) >= items_.size() || !items_[id].exists)
            return nullptr;
        return &items_[id];
    }
    const T* Find(int id) const { return const_cast<Slots*>(this)->Find(id); }
    std::vector<T>& All() { return items_; }
    const std::vector<T>& All() const { return items_; }
    static constexpr int kMaxId = 65535;

  private:
    std::vector<T> items_;
};

struct State {
    Backend* backend = nullptr;
    int syncRate = 60;
    uint32_t frameStartedAt = 0;
    uint64_t framesRendered = 0;
    uint64_t framesCountedUpTo = 0;
    uint32_t fpsCount = 0;
    uint32_t fpsMeasuredAt = 0;
    int fps = 0;
    int pinnedFps = -1;  // tests may pin the measured rate
    int errorCode = 0;

    Display display;
    std::array<uint8_t, 3> colorKey{0, 0, 0};
    Slots<Object> objects;
    Slots<Image> images;
    Slots<Bitmap> bitmaps;
    Slots<Sprite> sprites;
    uint64_t nextSpriteOrder = 1;
    Slots<Playback> sounds;
    Slots<Playback> music;
    Slots<Emitter> emitters;
    Slots<Light> lights;
    Slots<Movie> movies;
    Camera camera;
    int ambientLevel = 25;  // percent
    std::array<uint8_t, 3> ambientColor{255, 255, 255};
    int currentBitmap = 0;
    std::array<uint8_t, 3> ink{255, 255, 255};
    std::array<uint8_t, 3> inkBack{0, 0, 0};
    std::vector<DrawOp> drawOps;  // the screen's 2D operations of the frame being built
    InputSnapshot input;
};

// A colour packed by MakeRgb (0x00RRGGBB) as red, green and blue.
inline std::array<uint8_t, 3> UnpackRgb(unsigned int color) {
    return {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
            static_cast<uint8_t>(color)};
}

// The engine's state, for the API, the backends and the tests.
State& GetState();

// Records an error in the engine's error slot; the game never reads it.
void SetError(int code);

}  // namespace engine
