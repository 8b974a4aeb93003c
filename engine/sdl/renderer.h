// The OpenGL 3.3 renderer. Render3D draws the 3D view through camera 0 into an off-screen
// picture; Compose builds the screen from it, the 2D operations and the sprites; Show scales the
// screen into the window, letterboxed. Every GPU resource is made once and reused, so a frame
// allocates nothing once the scene's models and pictures are uploaded.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <vector>

#include "core/state.h"
#include "gl_program.h"
#include "gpu_cache.h"

namespace engine {

class Renderer {
  public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current OpenGL 3.3 core context; false when the programs don't build.
    bool Init(int width, int height);
    // The picture (the game's screen) size; changing it clears both pictures.
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    void Render3D(const State& state);
    // The screen now: the last 3D view in its rectangle, the 2D operations in order and, for a
    // presented frame, the visible sprites in creation order.
    void Compose(const State& state, bool withSprites);
    // Reads x1 <= x < x2, y1 <= y < y2 (origin top left) of the composed screen; pixels outside
    // it read as opaque black.
    void ReadScreen(int x1, int y1, int x2, int y2, Pixels& out);
    // Draws the composed screen into the window's drawable, scaled and letterboxed.
    void Show(int drawableWidth, int drawableHeight);

  private:
    struct Target {
        GLuint framebuffer = 0, color = 0, depth = 0;
    };
    struct Rect {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool Empty() const { return x2 <= x1 || y2 <= y1; }
    };
    struct MeshUniforms {
        GLint world, viewProjection, skinned, bones, texture, textured, diffuse, emissive, lit,
            ambient, lightCount, lightPosition, lightColor, lightRange, alphaFactor, cutOff;
    };
    struct QuadUniforms {
        GLint rect, angle, picture, texture, textured, useTextureAlpha, color;
    };
    struct ParticleUniforms {
        GLint viewProjection, texture, textured;
    };
    struct DrawItem {
        float key;
        int id;
        bool cutOut;  // drawn with the colour-key cut-out
        bool blend;   // its cut-out edges blend (transparency mode 1)
    };
    // What the mesh program and the pipeline were last set to in this pass, so that a run of
    // similar objects changes only their placement (llvmpipe validates state at every change).
    struct MeshState {
        int blend = -1, cull = -1, ghost = -1, lit = -1, skinned = -1, textured = -1;
        GLuint sampler = ~0u, texture = ~0u;
        float alphaFactor = -1;
        std::array<float, 4> diffuse{-1, -1, -1, -1};
        std::array<float, 3> emissive{-1, -1, -1};
    };

    void MakeTarget(Target& target, bool withDepth);
    void DeleteTarget(Target& target);
    static MeshUniforms Locate(const GlProgram& program);
    void SetUpFrameUniforms(const State& state);
    // Switches to the mesh program with (cut-out) or without the colour-key cut-out.
    void UseMeshProgram(bool cutOut);
    // The AlphaUse flags of the pictures and materials that the object is drawn with.
    uint8_t AlphaUseOfObject(const State& state, const Object& object);
    void SetBlending(bool blend);
    void ApplyObjectState(const Object& object);
    void ApplyMaterial(const std::array<float, 4>& diffuse, const std::array<float, 3>& emissive,
                       GLuint texture);
    void DrawObject(const State& state, const Object& object);
    void DrawMesh(const Object& object, const Mesh& mesh, const GpuMesh& gpu, const Mat4& world,
                  GLuint texture);
    void SetSkinned(int skinned);
    void DrawParticles(const State& state);
    void DrawQuad(float x, float y, float width, float height, float angle, GLuint texture,
                  bool useTextureAlpha, const std::array<float, 4>& color);
    void DrawSprites(const State& state);

    int width_ = 0, height_ = 0;
    Target scene_, screen_;
    Rect sceneRect_;
    GlProgram meshCutProgram_, meshSolidProgram_, quadProgram_, particleProgram_;
    MeshUniforms meshCut_{}, meshSolid_{};
    MeshUniforms mesh_{};  // of the program in use
    bool cutProgram_ = false;
    QuadUniforms quad_{};
    ParticleUniforms particle_{};
    GLuint quadArray_ = 0, quadBuffer_ = 0;
    GLuint particleArray_ = 0, particleBuffer_ = 0;
    size_t particleCapacity_ = 0;
    std::array<GLuint, 6> samplers_{};  // wrap, mirror, clamp; each with and without mipmaps
    GLuint pixelSampler_ = 0;           // 2D: pixel for pixel
    ModelCache models_;
    ImageCache images_;
    Mat4 viewProjection_;
    // Reused every frame.
    std::vector<Mat4> pose_;
    std::vector<float> bones_;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> translucent_;
    MeshState last_;
    std::vector<const Sprite*> sprites_;
    std::vector<float> particleVertices_;
    std::vector<uint8_t> readBuffer_;
};

}  // namespace engine
