// The OpenGL 3.3 renderer. Render3D records the 3D view through camera 0 (renderer_3d.cpp);
// Compose builds the screen from it, the 2D operations and the sprites, drawing the recorded
// view first; Present builds the screen straight in the window when the window is the screen's
// size, else composes and scales the screen into the window, letterboxed. Every GPU resource is
// made once and reused, so a frame allocates nothing once the scene's models and pictures are
// uploaded.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <vector>

#include "core/state.h"
#include "gl_program.h"
#include "gpu_cache.h"
#include "shaders.h"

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

    // Records the 3D view for the screens built until the next call.
    void Render3D(const State& state);
    // The screen now: the last 3D view in its rectangle, the 2D operations in order and, for a
    // presented frame, the visible sprites in creation order.
    void Compose(const State& state, bool withSprites);
    // The screen with the sprites, into the window's drawable (not yet swapped).
    void Present(const State& state, int drawableWidth, int drawableHeight);
    // Reads x1 <= x < x2, y1 <= y < y2 (origin top left) of the screen last composed or
    // presented; pixels outside it read as opaque black.
    void ReadScreen(int x1, int y1, int x2, int y2, Pixels& out);

  private:
    struct Target {
        GLuint framebuffer = 0, color = 0, depth = 0;
    };
    using Rect = PixelRect;
    // Mesh programs by variant number (see MeshKey).
    static constexpr size_t kMeshVariants = size_t{1} << 12;
    struct MeshUniforms {
        GLint world, viewProjection, bones, texture, diffuse, emissive, ambient, lightPosition,
            lightColor, lightRange, alphaFactor;
    };
    // What a mesh draw needs of its program (see kMeshVertex); the lights are the frame's.
    struct MeshVariant {
        bool skinned = false, instanced = false, lit = false, textured = false, cutOut = false;
    };
    // A program of one variant, built when first drawn with, with the values its uniforms
    // were last set to (each program keeps its own).
    struct MeshProgram {
        GlProgram program;
        MeshUniforms at{};
        uint64_t replay = 0;  // the replay its view and lights were last set for
        float alphaFactor = -1;
        std::array<float, 4> diffuse{-1, -1, -1, -1};
        std::array<float, 3> emissive{-1, -1, -1};
    };
    // The lights of this pass, as the mesh programs take them.
    struct FrameLights {
        int count = 0;
        int pointMask = 0;  // bit i: light i is a point light
        std::array<float, 3> ambient{};
        std::array<float, 4 * shaders::kMaxLights> positions{};
        std::array<float, 3 * shaders::kMaxLights> colors{};
        std::array<float, shaders::kMaxLights> ranges{};
    };
    struct QuadUniforms {
        GLint rect, angle, picture, texture, color;
    };
    struct QuadProgram {
        GlProgram program;
        QuadUniforms at{};
    };
    // How a 2D picture's alpha is drawn: ignored, as a cut-out (texels are exact, so that is
    // the same as blending 0 and 1) or blended.
    enum class QuadAlpha { kIgnored, kCutOut, kBlended };
    struct ParticleUniforms {
        GLint viewProjection, texture, textured;
    };
    // How an object is drawn: opaque, writing depth; the same but with its colour key's texels
    // cut out; or translucent, after everything else and leaving depth alone (see
    // IsTranslucent), with its keyed texels cut out too.
    enum class DrawKind { kOpaque, kCutOut, kTranslucent };
    static bool CutsOut(DrawKind kind) { return kind != DrawKind::kOpaque; }
    // Whether it is drawn blended: translucent, or cut out with blended edges (transparency
    // mode 1).
    static bool Blends(DrawKind kind, const Object& object);
    struct DrawItem {
        float key;  // the sort key: see SortKeyOf
        int id;
        DrawKind kind;
        bool blend;
        uint64_t look;  // objects of equal looks draw as instances of one another; 0: never
        bool grouped = false;
        // Its meshes' placed box corners in corners_; none when its extent is not known.
        uint32_t firstCorner = 0, cornerCount = 0;
        uint32_t order = 0;  // its place among the pass's draws, as they are made
        int occluder = -1;   // its flat rectangle in occluders_, when it hides what lies behind
    };
    struct PlacedOccluder {
        Occluder occluder;
        uint32_t order;  // of its draw item
        int id;
    };
    // Items drawn together, in one draw when there are several: the list's members [first,
    // first + count), the first one's look for all.
    struct Group {
        size_t first, count;
    };
    // Items to draw, sorted, and their groups in the order they are drawn; members are indices
    // into items.
    struct DrawList {
        std::vector<DrawItem> items;
        std::vector<Group> groups;
        std::vector<uint32_t> members;
    };
    // What the mesh program and the pipeline were last set to in this replay, so that a run of
    // similar objects changes only their placement (llvmpipe validates state at every change).
    struct MeshState {
        int blend = -1, cull = -1, ghost = -1, mirrored = -1;
        GLuint sampler = ~0u, texture = ~0u;
    };
    // One mesh draw of the recorded 3D pass, with everything it sets.
    struct MeshDraw {
        MeshProgram* program = nullptr;
        GLuint vertexArray = 0;
        GLsizei indexCount = 0;
        uint32_t firstIndex = 0;
        GLuint texture = 0, sampler = 0;
        bool blend = false, cull = false, ghost = false;
        bool mirrored = false;  // its placement mirrors: front faces turn counter-clockwise
        float alphaFactor = 1;
        std::array<float, 4> diffuse{};
        std::array<float, 3> emissive{};
        uint32_t world = 0;                 // its placement: 16 floats from ScenePass::matrices
        uint32_t bones = 0, boneCount = 0;  // skinned: its bone matrices in ScenePass::bones
        GLsizei instances = 0;              // drawn as this many instances; 0: drawn once
        size_t instanceOffset = 0;          // bytes into instanceBuffer_ of the first's matrix
    };
    // The particles of one emitter: vertices [first, first + count) of particleBuffer_.
    struct ParticleDraw {
        GLuint texture;
        GLint first;
        GLsizei count;
    };
    // The last recorded 3D pass, replayed whenever the screen is built until the next record.
    struct ScenePass {
        bool drawn = false;    // false: the view is blank (black, as the screen is cleared to)
        Rect rect;             // the camera's view rectangle
        uint64_t content = 0;  // which objects the scene held, with which models (see content_)
        Mat4 viewProjection;
        FrameLights lights;
        std::vector<MeshDraw> draws;  // opaque and cut-out ones first, writing depth
        size_t firstTranslucent = 0;  // the draws from here on leave depth alone
        std::vector<float> matrices, bones, instanceMatrices;
        std::vector<ParticleDraw> particles;
        // The drawn objects' models, so that their GPU copies outlive the core's until the
        // record is replaced (a pass with nothing to draw keeps the last one).
        std::vector<std::shared_ptr<Model>> models;
    };

    void MakeTarget(Target& target);
    void DeleteTarget(Target& target);
    static MeshUniforms Locate(const GlProgram& program);
    void CollectLights(const State& state);
    // The program of the variant, built on first use; null when the driver rejects it.
    MeshProgram* MeshProgramOf(const MeshVariant& variant);
    // Switches to the program, bringing its view and lights up to this replay.
    void UseProgram(MeshProgram* program);
    // Fills opaque_ and translucent_ with the objects to draw, unsorted, leaving out those
    // outside the view, and occluders_ with the flat opaque ones among them.
    void CollectItems(const State& state, const Mat4& viewProjection);
    // The object's node poses at its frame (in pose_, reused).
    const std::vector<Mat4>& PoseOf(const Object& object);
    // Its pose when its meshes' boxes bound it; null when a skinned mesh makes its extent
    // unknown (its vertices follow their bones).
    const std::vector<Mat4>* RigidPoseOf(const Object& object, const GpuModel& gpu);
    // Appends the box corners of the object's meshes, placed in `pose`, to corners_.
    void AppendMeshCorners(const Object& object, const GpuModel& gpu,
                           const std::vector<Mat4>& pose);
    DrawKind KindOf(const State& state, const Object& object);
    static float SortKeyOf(const Object& object, const GpuModel& gpu, DrawKind kind,
                           const Camera& camera);
    // Adds the object's flat rectangle, placed in `pose`, to occluders_ when it hides what lies
    // behind it from the camera; its index there, or -1.
    int AddOccluder(const Object& object, int id, const GpuModel& gpu,
                    const std::vector<Mat4>& pose, const Camera& camera);
    void SortItems();
    // Numbers every item by its place in the draws, as grouped, and its occluder with it.
    void NumberDraws();
    // Leaves out of the groups the items hidden behind a flat opaque object.
    void LeaveOutHidden(DrawList& list);
    bool AnyDraws() const;
    // Whether the points are all hidden by a flat opaque object other than the item's own.
    bool HiddenBehindOccluder(const Vec3* points, size_t count, const DrawItem& item) const;
    static bool HasLiveParticles(const State& state);
    // The AlphaUse flags of the pictures and materials that the object is drawn with.
    uint8_t AlphaUseOfObject(const State& state, const Object& object);
    // What decides an object's looks apart from its placement, or 0 when it cannot be drawn as
    // an instance (skinned meshes take their own bone poses).
    uint64_t LookOf(const State& state, const Object& object, DrawKind kind);
    GLuint TextureOf(const State& state, const Object& object, const GpuModel& gpu,
                     const Mesh& mesh);
    // The object's model on the GPU (uploaded when new or changed), kept by the record so that
    // its GPU copy outlives the core's until the record is replaced.
    const GpuModel& RecordModel(const Object& object);

    // Items of equal looks are drawn as instances with the first of them: anywhere in the list
    // when `anyOrder`, else only when they follow it.
    void GroupItems(DrawList& list, bool anyOrder);
    // Recording: a blank view, then the groups in their order.
    void ClearScene();
    void RecordItems(const State& state, const DrawList& list);
    void RecordObject(const State& state, const Object& object, const DrawItem& item);
    void RecordInstanced(const State& state, const DrawList& list, const Group& group,
                         const DrawItem& item);
    // A skinned mesh, placed by its bones in `pose`, then by `world`.
    void RecordSkinned(const Object& object, const Mesh& mesh, const GpuMesh& gpu,
                       const std::vector<Mat4>& pose, const Mat4& world, GLuint texture,
                       const DrawItem& item);
    // A rigid mesh placed by `placed`: whole, or in the runs that can be seen.
    void RecordRigid(const Object& object, const Mesh& mesh, const GpuMesh& gpu,
                     const std::vector<TriangleRun>& runs, const Mat4& placed, GLuint texture,
                     const DrawItem& item);
    // Draws of the runs that can be seen, neighbours merged, all placed by matrix `world`.
    void RecordVisibleRuns(const Object& object, const Mesh& mesh, const GpuMesh& gpu,
                           const std::vector<TriangleRun>& runs, const Mat4& placed, uint32_t world,
                           GLuint texture, const DrawItem& item);
    // A new draw of the mesh with the object's looks; null when it has nothing to draw or its
    // program cannot be built.
    MeshDraw* NewDraw(const Object& object, const Mesh& mesh, const GpuMesh& gpu, GLuint texture,
                      const DrawItem& item, bool skinned, bool instanced);
    void RecordParticles(const State& state);
    static void FillStream(GLuint buffer, size_t& capacity, const std::vector<float>& data);
    void UploadSceneBuffers();

    // Replaying into the bound framebuffer, whose depth is already cleared when
    // `depthCleared`; only the part `shown` of the view is drawn.
    void Replay3D(bool depthCleared, const Rect& shown);
    void ReplayDraw(const MeshDraw& draw);
    void ReplayParticles();
    // Enables or disables the capability unless `cached` (1 on, 0 off, -1 not known) says it
    // already is: llvmpipe validates its state at every change.
    static void SetCapability(GLenum capability, bool on, int& cached);
    void ApplyDrawState(const MeshDraw& draw);
    // The material's colours and the alpha factor into the program in use.
    void ApplyMaterial(const MeshDraw& draw);
    void BindTexture(GLuint texture);

    // Builds the screen into `framebuffer` (the screen picture or the window's, both of the
    // picture's size).
    void ComposeInto(GLuint framebuffer, const State& state, bool withSprites);
    // Whether the first 2D operation paints every pixel of the screen opaquely, so that neither
    // the clear nor the 3D view under it can show.
    bool FirstOpCoversScreen(const State& state);
    // The part of the 3D view that no 2D operation paints over opaquely (a rectangle, so only
    // pictures pasted over all of it are taken into account); empty when none of it shows.
    Rect ViewLeftShowing(const State& state);
    // Draws the composed screen into the window's drawable, scaled and letterboxed.
    void Show(int drawableWidth, int drawableHeight);
    QuadAlpha AlphaOfPicture(int image, bool transparent, float opacity) const;
    // Draws corners [first, first + count) of the quad array's buffer (the whole rectangle
    // unless a picture's pieces are bound).
    void DrawQuad(float x, float y, float width, float height, float angle, GLuint texture,
                  QuadAlpha alpha, const std::array<float, 4>& color, GLint first = 0,
                  GLsizei count = 6);
    // A picture pasted at (x, y) piece by piece, each piece drawn as its alpha needs.
    void DrawPieces(float x, float y, float width, float height, GLuint texture,
                    const PictureTiles& tiles);
    void DrawSprites(const State& state);

    int width_ = 0, height_ = 0;
    Target screen_;
    bool windowHasDepth_ = false;
    int depthBits_ = 24;  // of the coarser of the depth buffers the view is drawn with
    ScenePass scene_;
    uint64_t replays_ = 0;
    GLuint composed_ = 0;  // the framebuffer that holds the screen last built
    int quadBlend_ = -1;
    GlProgram particleProgram_;
    // By ALPHA (see kQuadFragment): untextured, then by QuadAlpha.
    std::array<QuadProgram, 4> quadPrograms_;
    int quadProgram_ = -1;                                    // in use
    std::vector<std::unique_ptr<MeshProgram>> meshPrograms_;  // by MeshKey
    MeshProgram* mesh_ = nullptr;                             // the one in use
    ParticleUniforms particle_{};
    GLuint quadArray_ = 0, quadBuffer_ = 0;
    GLuint particleArray_ = 0, particleBuffer_ = 0;
    size_t particleCapacity_ = 0;
    std::array<GLuint, 6> samplers_{};  // wrap, mirror, clamp; each with and without mipmaps
    GLuint pixelSampler_ = 0;           // 2D: pixel for pixel
    ModelCache models_;
    ImageCache images_;
    // Reused every frame.
    std::vector<Mat4> pose_;
    DrawList opaque_;
    DrawList translucent_;
    std::vector<Vec3> corners_;
    std::vector<Vec3> runCorners_;
    std::vector<PlacedOccluder> occluders_;
    // Of the last pass: the ids of the objects shown, their models and the models' versions.
    uint64_t content_ = 0;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    MeshState last_;
    std::vector<const Sprite*> sprites_;
    std::vector<float> particleVertices_;
    std::vector<float> mirroredInstances_;  // RecordInstanced's mirrored members of one mesh
    std::vector<uint8_t> readBuffer_;
};

}  // namespace engine
