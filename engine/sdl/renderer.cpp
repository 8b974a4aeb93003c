#include "renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/matrix.h"
#include "core/pose.h"
#include "shaders.h"

namespace engine {
namespace {

constexpr int kMaxBones = 48;
constexpr int kMaxLights = 4;
// The side of a particle's square in world units.
constexpr float kParticleSize = 3.0f;

Mat4 Transposed(const Mat4& a) {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r.m[col * 4 + row] = a.m[row * 4 + col];
    return r;
}

// The camera looks along its own +z, turned X then Y then Z and then moved to its position; the
// view matrix undoes that.
Mat4 ViewMatrix(const Camera& camera) {
    const Mat4 turn = RotationXYZ(camera.angle);
    const Vec3 back{-camera.position.x, -camera.position.y, -camera.position.z};
    return Multiply(Translation(back), Transposed(turn));
}

// Left-handed perspective (x right, y up, z into the screen) into OpenGL's clip space.
Mat4 Projection(const Camera& camera, float aspect) {
    const float nearRange = camera.nearRange > 0 ? camera.nearRange : 1.0f;
    const float farRange = camera.farRange > nearRange ? camera.farRange : nearRange + 1.0f;
    const float fov = camera.fov > 1 && camera.fov < 179 ? camera.fov : 61.9f;
    const float yScale = 1.0f / std::tan(fov * kDegToRad / 2);
    Mat4 p;
    p.m = {yScale / aspect,
           0,
           0,
           0,
           0,
           yScale,
           0,
           0,
           0,
           0,
           (farRange + nearRange) / (farRange - nearRange),
           1,
           0,
           0,
           -2 * farRange * nearRange / (farRange - nearRange),
           0};
    return p;
}

std::array<float, 3> Unit(const std::array<uint8_t, 3>& c) {
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f};
}

std::array<float, 4> DiffuseOf(const Object& object, const Mesh& mesh) {
    std::array<float, 4> diffuse = mesh.material.diffuse;
    if (object.colored) {
        const auto color = Unit(object.color);
        std::copy(color.begin(), color.end(), diffuse.begin());
    }
    return diffuse;
}

// The object's own emissive colour once set, else its material's.
std::array<float, 3> EmissiveOf(const Object& object, const Mesh& mesh) {
    const bool own = object.emissive[0] != 0 || object.emissive[1] != 0 || object.emissive[2] != 0;
    return own ? Unit(object.emissive) : mesh.material.emissive;
}

// Translucent objects are drawn after everything solid, far to near and without writing depth,
// so that what lies inside or behind them shows through. A picture whose alpha is only the colour
// key's cut-out is not translucent: it writes depth like opaque geometry.
bool IsTranslucent(const Object& object, uint8_t alphaUse) {
    return object.ghost || object.alphaFactor < 100 ||
           (object.transparency == 1 && (alphaUse & kAlphaPartial) != 0);
}

// Mesh variants by number: five flags, then for lit ones the light count (3 bits) and which
// lights are point lights (4 bits).
constexpr size_t kMeshVariants = size_t{1} << 12;

size_t MeshKey(bool skinned, bool instanced, bool lit, bool textured, bool cutOut, int lights,
               int pointMask) {
    size_t key = (skinned ? 1u : 0u) | (instanced ? 2u : 0u) | (textured ? 4u : 0u) |
                 (textured && cutOut ? 8u : 0u);
    if (lit) key |= 16u | static_cast<size_t>(lights) << 5 | static_cast<size_t>(pointMask) << 8;
    return key;
}

}  // namespace

Renderer::~Renderer() {
    DeleteTarget(scene_);
    DeleteTarget(screen_);
    glDeleteVertexArrays(1, &quadArray_);
    glDeleteBuffers(1, &quadBuffer_);
    glDeleteVertexArrays(1, &particleArray_);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
    glDeleteSamplers(1, &pixelSampler_);
}

bool Renderer::Init(int width, int height) {
    meshPrograms_.resize(kMeshVariants);
    // The plainest mesh program is built at once, so that a driver that rejects the mesh
    // shaders fails here.
    if (MeshProgramOf(MeshVariant{}) == nullptr ||
        !particleProgram_.Build(shaders::kParticleVertex, shaders::kParticleFragment))
        return false;
    for (size_t alpha = 0; alpha < quadPrograms_.size(); ++alpha) {
        QuadProgram& quad = quadPrograms_[alpha];
        const std::string defines = "#define ALPHA " + std::to_string(alpha) + "\n";
        if (!quad.program.Build(shaders::kQuadVertex, shaders::kQuadFragment, defines.c_str()))
            return false;
        const GlProgram& q = quad.program;
        quad.at = QuadUniforms{q.Location("uRect"), q.Location("uAngle"), q.Location("uPicture"),
                               q.Location("uTexture"), q.Location("uColor")};
    }
    particle_ = ParticleUniforms{particleProgram_.Location("uViewProjection"),
                                 particleProgram_.Location("uTexture"),
                                 particleProgram_.Location("uTextured")};

    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &quadArray_);
    glBindVertexArray(quadArray_);
    glGenBuffers(1, &quadBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &particleArray_);
    glBindVertexArray(particleArray_);
    glGenBuffers(1, &particleBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);

    glGenSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
    const GLint wraps[3] = {GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE};
    for (int mode = 0; mode < 3; ++mode)
        for (int mip = 0; mip < 2; ++mip) {
            const GLuint sampler = samplers_[mode * 2 + mip];
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wraps[mode]);
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wraps[mode]);
            glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                                mip == 0 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
        }
    glGenSamplers(1, &pixelSampler_);
    glSamplerParameteri(pixelSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(pixelSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(pixelSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(pixelSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

    glFrontFace(GL_CW);  // the left-handed world's front faces turn clockwise on screen
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    opaque_.reserve(1024);
    translucent_.reserve(1024);
    sprites_.reserve(256);
    Resize(width, height);
    return true;
}

Renderer::MeshUniforms Renderer::Locate(const GlProgram& m) {
    return MeshUniforms{
        m.Location("uWorld"),      m.Location("uViewProjection"), m.Location("uBones"),
        m.Location("uTexture"),    m.Location("uDiffuse"),        m.Location("uEmissive"),
        m.Location("uAmbient"),    m.Location("uLightPosition"),  m.Location("uLightColor"),
        m.Location("uLightRange"), m.Location("uAlphaFactor")};
}

Renderer::MeshProgram* Renderer::MeshProgramOf(const MeshVariant& v) {
    const size_t key = MeshKey(v.skinned, v.instanced, v.lit, v.textured, v.cutOut, lights_.count,
                               lights_.pointMask);
    std::unique_ptr<MeshProgram>& slot = meshPrograms_[key];
    if (slot) return slot->at.viewProjection >= 0 ? slot.get() : nullptr;
    slot = std::make_unique<MeshProgram>();
    char defines[256];
    std::snprintf(defines, sizeof defines,
                  "#define SKINNED %d\n#define INSTANCED %d\n#define LIT %d\n"
                  "#define LIGHT_COUNT %d\n#define POINT_LIGHTS %d\n#define TEXTURED %d\n"
                  "#define CUT_OUT %d\n",
                  v.skinned ? 1 : 0, v.instanced ? 1 : 0, v.lit ? 1 : 0, v.lit ? lights_.count : 0,
                  v.lit ? lights_.pointMask : 0, v.textured ? 1 : 0, (key & 8u) != 0 ? 1 : 0);
    // A program the driver rejects keeps its slot, marked by its missing view uniform.
    if (slot->program.Build(shaders::kMeshVertex, shaders::kMeshFragment, defines))
        slot->at = Locate(slot->program);
    else
        slot->at.viewProjection = -1;
    return slot->at.viewProjection >= 0 ? slot.get() : nullptr;
}

bool Renderer::UseMesh(const MeshVariant& variant) {
    MeshProgram* program = MeshProgramOf(variant);
    if (program == nullptr) return false;
    if (program != mesh_) {
        mesh_ = program;
        program->program.Use();
    }
    if (program->frame == pass_) return true;
    program->frame = pass_;
    const MeshUniforms& at = program->at;
    glUniformMatrix4fv(at.viewProjection, 1, GL_FALSE, viewProjection_.m.data());
    glUniform1i(at.texture, 0);
    glUniform3fv(at.ambient, 1, lights_.ambient.data());
    glUniform4fv(at.lightPosition, kMaxLights, lights_.positions.data());
    glUniform3fv(at.lightColor, kMaxLights, lights_.colors.data());
    glUniform1fv(at.lightRange, kMaxLights, lights_.ranges.data());
    return true;
}

uint8_t Renderer::AlphaUseOfObject(const State& state, const Object& object) {
    uint8_t use = 0;
    const bool ownTexture =
        object.textureImage != 0 && images_.Get(state, object.textureImage) != 0;
    if (ownTexture) use = images_.AlphaOf(object.textureImage);
    const GpuModel& gpu = models_.Get(object.model);
    for (const Mesh& mesh : object.model->meshes) {
        if (mesh.material.diffuse[3] < 1) use |= kAlphaPartial;
        const int texture = mesh.material.texture;
        if (!ownTexture && texture >= 0 && static_cast<size_t>(texture) < gpu.texturesAlpha.size())
            use |= gpu.texturesAlpha[texture];
    }
    return use;
}

void Renderer::SetBlending(bool blend) {
    if (const int on = blend ? 1 : 0; on != last_.blend) {
        last_.blend = on;
        if (on != 0)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
    }
}

void Renderer::MakeTarget(Target& target, bool withDepth) {
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glGenTextures(1, &target.color);
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &target.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  target.depth);
    }
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | (withDepth ? GL_DEPTH_BUFFER_BIT : 0));
}

void Renderer::DeleteTarget(Target& target) {
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteTextures(1, &target.color);
    glDeleteRenderbuffers(1, &target.depth);
    target = Target{};
}

void Renderer::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_ && scene_.framebuffer != 0) return;
    width_ = width;
    height_ = height;
    DeleteTarget(scene_);
    DeleteTarget(screen_);
    MakeTarget(scene_, true);
    MakeTarget(screen_, false);
    sceneRect_ = Rect{};
    sceneBlank_ = true;
    clearOwed_ = false;
}

void Renderer::CollectLights(const State& state) {
    const float level = std::clamp(state.ambientLevel, 0, 100) / 100.0f;
    const auto ambient = Unit(state.ambientColor);
    lights_ = FrameLights{};
    lights_.ambient = {ambient[0] * level, ambient[1] * level, ambient[2] * level};
    float* positions = lights_.positions.data();
    float* colors = lights_.colors.data();
    float* ranges = lights_.ranges.data();
    int count = 0;
    const auto& lights = state.lights.All();
    for (size_t id = 0; id < lights.size() && count < kMaxLights; ++id) {
        const Light& light = lights[id];
        if (!light.exists) continue;
        if (light.point) {
            positions[count * 4 + 0] = light.position.x;
            positions[count * 4 + 1] = light.position.y;
            positions[count * 4 + 2] = light.position.z;
            positions[count * 4 + 3] = 1;
            lights_.pointMask |= 1 << count;
        } else {
            // A directional light shines down (+z) and a little across the maze.
            const float length = std::sqrt(0.3f * 0.3f + 0.4f * 0.4f + 1.0f);
            positions[count * 4 + 0] = 0.3f / length;
            positions[count * 4 + 1] = 0.4f / length;
            positions[count * 4 + 2] = 1.0f / length;
        }
        const auto color = Unit(light.color);
        std::copy(color.begin(), color.end(), colors + count * 3);
        ranges[count] = light.range > 0 ? light.range : 1000.0f;
        ++count;
    }
    lights_.count = count;
}

bool Renderer::HasLiveParticles(const State& state) {
    for (const Emitter& emitter : state.emitters.All())
        if (emitter.exists)
            for (const Emitter::Particle& p : emitter.particles)
                if (p.alive) return true;
    return false;
}

void Renderer::CollectItems(const State& state) {
    const Camera& camera = state.camera;
    // Opaque and cut-out objects from near to far (by their far side, so that the sky sphere
    // around everything comes last and most of it fails the depth test before shading), writing
    // depth; then the translucent ones from far to near over them, testing depth only.
    opaque_.clear();
    translucent_.clear();
    corners_.clear();
    occluders_.clear();
    const auto& objects = state.objects.All();
    for (size_t id = 0; id < objects.size(); ++id) {
        const Object& object = objects[id];
        if (!object.exists || !object.visible || object.model == nullptr ||
            object.model->meshes.empty())
            continue;
        const GpuModel& gpu = models_.Get(object.model);
        const auto firstCorner = static_cast<uint32_t>(corners_.size());
        const bool bounded = PlaceCorners(object, gpu);
        const auto cornerCount = static_cast<uint32_t>(corners_.size() - firstCorner);
        if (bounded && OutsideView(&corners_[firstCorner], cornerCount, viewProjection_)) {
            corners_.resize(firstCorner);
            continue;
        }
        const float dx = object.position.x - camera.position.x;
        const float dy = object.position.y - camera.position.y;
        const float dz = object.position.z - camera.position.z;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        const uint8_t alphaUse = AlphaUseOfObject(state, object);
        if (IsTranslucent(object, alphaUse)) {
            translucent_.push_back(DrawItem{distance, static_cast<int>(id), true, true,
                                            LookOf(state, object, true, true), false, firstCorner,
                                            cornerCount});
            continue;
        }
        const float scale = std::max({std::abs(object.scale.x), std::abs(object.scale.y),
                                      std::abs(object.scale.z)}) /
                            100.0f;
        const float radius = gpu.radius * scale;
        const bool cutOut = (alphaUse & kAlphaKeyed) != 0;
        const bool blend = cutOut && object.transparency == 1;
        opaque_.push_back(DrawItem{distance + radius, static_cast<int>(id), cutOut, blend,
                                   LookOf(state, object, cutOut, blend), false, firstCorner,
                                   cornerCount});
        if (!cutOut && bounded && gpu.flat) {
            // The pose of its one mesh is still in pose_ from PlaceCorners.
            const Mesh& mesh = object.model->meshes[0];
            const Mat4 world = ObjectWorld(object);
            const Mat4 placed = static_cast<size_t>(mesh.node) < pose_.size()
                                    ? Multiply(pose_[mesh.node], world)
                                    : world;
            if (auto occluder = Occluder::Make(*gpu.flat, mesh, placed, object.cull, camera))
                occluders_.push_back(
                    PlacedOccluder{*occluder, distance + radius, static_cast<int>(id)});
        }
    }
    LeaveOutHidden();
}

bool Renderer::PlaceCorners(const Object& object, const GpuModel& gpu) {
    const Model& model = *object.model;
    for (const GpuMesh& mesh : gpu.meshes)
        if (mesh.skinned && !model.bones.empty()) return false;
    EvaluatePose(model, object.frame, pose_);
    const Mat4 world = ObjectWorld(object);
    for (size_t i = 0; i < model.meshes.size() && i < gpu.boxes.size(); ++i) {
        if (gpu.meshes[i].indexCount == 0) continue;
        const int node = model.meshes[i].node;
        const Mat4 placed =
            static_cast<size_t>(node) < pose_.size() ? Multiply(pose_[node], world) : world;
        AppendCorners(gpu.boxes[i], placed, corners_);
    }
    return true;
}

void Renderer::LeaveOutHidden() {
    if (occluders_.empty()) return;
    const auto hidden = [this](const DrawItem& item, bool translucent) {
        if (item.cornerCount == 0) return false;
        for (const PlacedOccluder& o : occluders_) {
            if (o.id == item.id) continue;
            // Something opaque drawn before the occluder in its plane loses to it there (the
            // depth test passes equal depths), so it is hidden too; what is drawn after it, or
            // translucent, shows in its plane.
            const bool onPlaneHides = !translucent && !item.cutOut && item.key < o.key;
            if (o.occluder.Hides(&corners_[item.firstCorner], item.cornerCount, onPlaneHides))
                return true;
        }
        return false;
    };
    std::erase_if(opaque_, [&](const DrawItem& item) { return hidden(item, false); });
    std::erase_if(translucent_, [&](const DrawItem& item) { return hidden(item, true); });
}

void Renderer::Render3D(const State& state) {
    models_.ReleaseUnused();
    const Camera& camera = state.camera;
    sceneRect_ = Rect{std::clamp(camera.viewX1, 0, width_), std::clamp(camera.viewY1, 0, height_),
                      std::clamp(camera.viewX2, 0, width_), std::clamp(camera.viewY2, 0, height_)};
    if (sceneRect_.Empty()) return;
    const int rectWidth = sceneRect_.x2 - sceneRect_.x1, rectHeight = sceneRect_.y2 - sceneRect_.y1;
    viewProjection_ = Multiply(ViewMatrix(camera),
                               Projection(camera, static_cast<float>(rectWidth) / rectHeight));
    CollectItems(state);
    if (opaque_.empty() && translucent_.empty() && !HasLiveParticles(state)) {
        // Nothing to draw: the pass is skipped. With the backdrop the view would be cleared to
        // black, which the screen is before the view is copied onto it; that clear is owed to
        // the next pass that draws. Without it the view keeps what it showed.
        if (state.display.backdrop) {
            sceneBlank_ = true;
            clearOwed_ = true;
        }
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer);
    glViewport(sceneRect_.x1, height_ - sceneRect_.y2, rectWidth, rectHeight);
    // A clear of the whole picture is a fast one; a scissored clear is drawn pixel by pixel.
    if (rectWidth < width_ || rectHeight < height_) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(sceneRect_.x1, height_ - sceneRect_.y2, rectWidth, rectHeight);
    }
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    // Without the backdrop only depth is cleared: the sky sphere covers the background.
    const bool clearColor = state.display.backdrop || clearOwed_;
    glClear(GL_DEPTH_BUFFER_BIT | (clearColor ? GL_COLOR_BUFFER_BIT : 0));
    clearOwed_ = false;
    sceneBlank_ = false;
    glEnable(GL_DEPTH_TEST);

    ++pass_;
    CollectLights(state);
    mesh_ = nullptr;  // the 2D pass used a program of its own
    last_ = MeshState{};
    // Opaque objects without a cut-out come first, so that the program changes once. Equal keys
    // keep id order; std::sort with the id as tie-break needs no buffer, unlike std::stable_sort.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.cutOut != b.cutOut) return b.cutOut;
        return a.key != b.key ? a.key < b.key : a.id < b.id;
    });
    std::sort(translucent_.begin(), translucent_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.key != b.key ? a.key > b.key : a.id < b.id;
    });
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth decides what shows among opaque objects, so alike ones anywhere draw together;
    // translucent ones keep their order.
    DrawItems(state, opaque_, true);
    glDepthMask(GL_FALSE);
    DrawItems(state, translucent_, false);
    DrawParticles(state);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::ApplyObjectState(const Object& object) {
    if (const int cull = object.cull ? 1 : 0; cull != last_.cull) {
        last_.cull = cull;
        if (cull != 0)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
    }
    if (const int ghost = object.ghost ? 1 : 0; ghost != last_.ghost) {
        last_.ghost = ghost;
        glBlendFunc(GL_SRC_ALPHA, ghost != 0 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
    const int wrap = object.textureMode >= 0 && object.textureMode <= 2 ? object.textureMode : 0;
    if (const GLuint sampler = samplers_[wrap * 2 + (object.textureMipMode != 0 ? 1 : 0)];
        sampler != last_.sampler) {
        last_.sampler = sampler;
        glBindSampler(0, sampler);
    }
}

void Renderer::ApplyMaterial(const Object& object, const std::array<float, 4>& diffuse,
                             const std::array<float, 3>& emissive) {
    MeshProgram& program = *mesh_;
    if (const float alpha = std::clamp(object.alphaFactor, 0.0f, 100.0f) / 100.0f;
        alpha != program.alphaFactor) {
        program.alphaFactor = alpha;
        glUniform1f(program.at.alphaFactor, alpha);
    }
    if (diffuse != program.diffuse) {
        program.diffuse = diffuse;
        glUniform4fv(program.at.diffuse, 1, diffuse.data());
    }
    if (emissive != program.emissive) {
        program.emissive = emissive;
        glUniform3fv(program.at.emissive, 1, emissive.data());
    }
}

void Renderer::BindTexture(GLuint texture) {
    if (texture != last_.texture) {
        last_.texture = texture;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

const GpuModel& Renderer::UploadObject(const State& state, const Object& object,
                                       GLuint& objectTexture) {
    const uint64_t uploads = models_.Uploads() + images_.Uploads();
    const GpuModel& gpu = models_.Get(object.model);
    objectTexture = object.textureImage != 0 ? images_.Get(state, object.textureImage) : 0;
    // An upload binds the texture it fills.
    if (models_.Uploads() + images_.Uploads() != uploads) last_.texture = ~0u;
    return gpu;
}

void Renderer::DrawObject(const State& state, const Object& object) {
    const Model& model = *object.model;
    if (model.meshes.empty()) return;
    GLuint objectTexture = 0;
    const GpuModel& gpu = UploadObject(state, object, objectTexture);
    EvaluatePose(model, object.frame, pose_);
    const Mat4 world = ObjectWorld(object);

    ApplyObjectState(object);
    for (size_t i = 0; i < model.meshes.size() && i < gpu.meshes.size(); ++i) {
        const Mesh& mesh = model.meshes[i];
        const GLuint texture =
            objectTexture != 0 ? objectTexture : TextureOf(state, object, gpu, mesh);
        DrawMesh(object, mesh, gpu.meshes[i], world, texture);
    }
}

GLuint Renderer::TextureOf(const State& state, const Object& object, const GpuModel& gpu,
                           const Mesh& mesh) {
    if (object.textureImage != 0)
        if (const GLuint texture = images_.Get(state, object.textureImage); texture != 0)
            return texture;
    const int texture = mesh.material.texture;
    return texture >= 0 && static_cast<size_t>(texture) < gpu.textures.size()
               ? gpu.textures[texture]
               : 0;
}

uint64_t Renderer::LookOf(const State& state, const Object& object, bool cutOut, bool blend) {
    const GpuModel& gpu = models_.Get(object.model);
    uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](const void* data, size_t bytes) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < bytes; ++i)
            hash = (hash ^ p[i]) * 1099511628211ull;
    };
    for (size_t i = 0; i < object.model->meshes.size() && i < gpu.meshes.size(); ++i) {
        if (gpu.meshes[i].skinned) return 0;
        const Mesh& mesh = object.model->meshes[i];
        const GLuint texture = TextureOf(state, object, gpu, mesh);
        const auto diffuse = DiffuseOf(object, mesh);
        const auto emissive = EmissiveOf(object, mesh);
        mix(&gpu.meshes[i].vertexArray, sizeof(GLuint));
        mix(&texture, sizeof texture);
        mix(diffuse.data(), sizeof diffuse);
        mix(emissive.data(), sizeof emissive);
    }
    const int looks[] = {object.cull ? 1 : 0, object.lit ? 1 : 0,    object.ghost ? 1 : 0,
                         object.textureMode,  object.textureMipMode, cutOut ? 1 : 0,
                         blend ? 1 : 0};
    mix(looks, sizeof looks);
    mix(&object.alphaFactor, sizeof object.alphaFactor);
    return hash == 0 ? 1 : hash;
}

void Renderer::GroupItems(std::vector<DrawItem>& items, bool anyOrder) {
    groups_.clear();
    members_.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].grouped) continue;
        Group group{i, members_.size(), 1, 0};
        members_.push_back(items[i].id);
        for (size_t j = i + 1; j < items.size() && items[i].look != 0; ++j) {
            if (items[j].grouped) continue;
            if (items[j].look == items[i].look) {
                items[j].grouped = true;
                members_.push_back(items[j].id);
                ++group.count;
            } else if (!anyOrder) {
                break;
            }
        }
        groups_.push_back(group);
    }
}

void Renderer::UploadInstanceMatrices(const State& state) {
    const auto& objects = state.objects.All();
    matrices_.clear();
    for (Group& group : groups_) {
        if (group.count < 2) continue;
        group.matrices = matrices_.size() / 16;
        const Model& model = *objects[members_[group.first]].model;
        for (size_t mesh = 0; mesh < model.meshes.size(); ++mesh)
            for (size_t m = 0; m < group.count; ++m) {
                const Object& member = objects[members_[group.first + m]];
                EvaluatePose(*member.model, member.frame, pose_);
                const int node = member.model->meshes[mesh].node;
                const Mat4 world = ObjectWorld(member);
                const Mat4 placed =
                    static_cast<size_t>(node) < pose_.size() ? Multiply(pose_[node], world) : world;
                matrices_.insert(matrices_.end(), placed.m.begin(), placed.m.end());
            }
    }
    if (matrices_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = matrices_.size() * sizeof(float);
    // A fresh store each time, so that the draws still reading the last one need not finish.
    instanceCapacity_ = std::max(instanceCapacity_, bytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), matrices_.data());
}

void Renderer::DrawItems(const State& state, std::vector<DrawItem>& items, bool anyOrder) {
    const auto& objects = state.objects.All();
    GroupItems(items, anyOrder);
    UploadInstanceMatrices(state);
    for (const Group& group : groups_) {
        const DrawItem& item = items[group.item];
        cutOutItem_ = item.cutOut;
        SetBlending(item.blend);
        if (group.count < 2)
            DrawObject(state, objects[item.id]);
        else
            DrawInstanced(state, group);
    }
}

void Renderer::DrawInstanced(const State& state, const Group& group) {
    const Object& object = state.objects.All()[members_[group.first]];
    const Model& model = *object.model;
    GLuint objectTexture = 0;
    const GpuModel& gpu = UploadObject(state, object, objectTexture);
    ApplyObjectState(object);
    for (size_t i = 0; i < model.meshes.size() && i < gpu.meshes.size(); ++i) {
        const GpuMesh& mesh = gpu.meshes[i];
        if (mesh.indexCount == 0) continue;
        const GLuint texture =
            objectTexture != 0 ? objectTexture : TextureOf(state, object, gpu, model.meshes[i]);
        if (!UseMesh(MeshVariant{false, true, object.lit, texture != 0, cutOutItem_})) continue;
        ApplyMaterial(object, DiffuseOf(object, model.meshes[i]),
                      EmissiveOf(object, model.meshes[i]));
        BindTexture(texture);
        glBindVertexArray(mesh.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const size_t first = (group.matrices + i * group.count) * 16 * sizeof(float);
        for (GLuint column = 0; column < 4; ++column) {
            const GLuint location = 5 + column;
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(
                location, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                reinterpret_cast<const void*>(first + column * 4 * sizeof(float)));
            glVertexAttribDivisor(location, 1);
        }
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(group.count));
    }
}

void Renderer::DrawMesh(const Object& object, const Mesh& mesh, const GpuMesh& gpu,
                        const Mat4& world, GLuint texture) {
    if (gpu.indexCount == 0) return;
    const Model& model = *object.model;
    const bool skinned = gpu.skinned && !model.bones.empty();
    if (!UseMesh(MeshVariant{skinned, false, object.lit, texture != 0, cutOutItem_})) return;
    if (skinned) {
        // Skinned vertices are placed by their bones' poses, then by the object.
        const size_t count = std::min<size_t>(model.bones.size(), kMaxBones);
        bones_.resize(count * 16);
        for (size_t b = 0; b < count; ++b) {
            const Bone& bone = model.bones[b];
            const Mat4& node =
                static_cast<size_t>(bone.node) < pose_.size() ? pose_[bone.node] : Mat4{};
            const Mat4 skin = Multiply(bone.offset, node);
            std::copy(skin.m.begin(), skin.m.end(), bones_.begin() + b * 16);
        }
        glUniformMatrix4fv(mesh_->at.bones, static_cast<GLsizei>(count), GL_FALSE, bones_.data());
        glUniformMatrix4fv(mesh_->at.world, 1, GL_FALSE, world.m.data());
    } else {
        const Mat4 placed = static_cast<size_t>(mesh.node) < pose_.size()
                                ? Multiply(pose_[mesh.node], world)
                                : world;
        glUniformMatrix4fv(mesh_->at.world, 1, GL_FALSE, placed.m.data());
    }
    ApplyMaterial(object, DiffuseOf(object, mesh), EmissiveOf(object, mesh));
    BindTexture(texture);
    glBindVertexArray(gpu.vertexArray);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
}

void Renderer::DrawParticles(const State& state) {
    const Mat4 turn = RotationXYZ(state.camera.angle);
    const Vec3 right{turn.m[0], turn.m[1], turn.m[2]};
    const Vec3 up{turn.m[4], turn.m[5], turn.m[6]};
    const float half = kParticleSize / 2;
    bool begun = false;
    for (const Emitter& emitter : state.emitters.All()) {
        if (!emitter.exists) continue;
        particleVertices_.clear();
        // Room for the whole pool at once, so a growing fountain does not reallocate.
        particleVertices_.reserve(emitter.particles.size() * 6 * 5);
        for (const Emitter::Particle& p : emitter.particles) {
            if (!p.alive) continue;
            const auto corner = [&](float sx, float sy, float u, float v) {
                const Vec3& c = p.position;
                particleVertices_.insert(particleVertices_.end(),
                                         {c.x + (right.x * sx + up.x * sy) * half,
                                          c.y + (right.y * sx + up.y * sy) * half,
                                          c.z + (right.z * sx + up.z * sy) * half, u, v});
            };
            corner(-1, 1, 0, 0);
            corner(1, 1, 1, 0);
            corner(1, -1, 1, 1);
            corner(-1, 1, 0, 0);
            corner(1, -1, 1, 1);
            corner(-1, -1, 0, 1);
        }
        if (particleVertices_.empty()) continue;
        if (!begun) {
            // Glowing particles add their light and leave the depth buffer alone.
            particleProgram_.Use();
            glUniformMatrix4fv(particle_.viewProjection, 1, GL_FALSE, viewProjection_.m.data());
            glUniform1i(particle_.texture, 0);
            glBindVertexArray(particleArray_);
            glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
            glBindSampler(0, samplers_[4]);
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            begun = true;
        }
        const size_t bytes = particleVertices_.size() * sizeof(float);
        if (bytes > particleCapacity_) {
            particleCapacity_ = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr,
                         GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                        particleVertices_.data());
        const GLuint texture = images_.Get(state, emitter.image);
        glUniform1i(particle_.textured, texture != 0 ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size() / 5));
    }
}

Renderer::QuadAlpha Renderer::AlphaOfPicture(int image, bool transparent, float opacity) const {
    if (opacity < 1) return QuadAlpha::kBlended;
    if (!transparent) return QuadAlpha::kIgnored;
    const uint8_t use = images_.AlphaOf(image);
    if ((use & kAlphaPartial) != 0) return QuadAlpha::kBlended;
    return (use & kAlphaKeyed) != 0 ? QuadAlpha::kCutOut : QuadAlpha::kIgnored;
}

void Renderer::DrawQuad(float x, float y, float width, float height, float angle, GLuint texture,
                        QuadAlpha alpha, const std::array<float, 4>& color, GLint first,
                        GLsizei count) {
    // Blending reads back every pixel it covers; most pictures need none.
    if (const int blend = alpha == QuadAlpha::kBlended ? 1 : 0; blend != quadBlend_) {
        quadBlend_ = blend;
        if (blend != 0)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
    }
    const int program = texture == 0 ? 0 : 1 + static_cast<int>(alpha);
    if (program != quadProgram_) {
        quadProgram_ = program;
        quadPrograms_[program].program.Use();
    }
    const QuadUniforms& at = quadPrograms_[program].at;
    glUniform4f(at.rect, x, y, width, height);
    glUniform1f(at.angle, angle);
    glUniform4fv(at.color, 1, color.data());
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, first, count);
}

void Renderer::DrawPieces(float x, float y, float width, float height, GLuint texture,
                          const PictureTiles& tiles) {
    glBindBuffer(GL_ARRAY_BUFFER, tiles.buffer);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // Pieces with only opaque and cut-out texels need no blending even when others do: their
    // alpha is 0 or 1, which a cut-out draws exactly.
    constexpr QuadAlpha kAlphaOfUse[4] = {QuadAlpha::kIgnored, QuadAlpha::kCutOut,
                                          QuadAlpha::kBlended, QuadAlpha::kBlended};
    for (size_t use = 0; use < tiles.count.size(); ++use)
        if (tiles.count[use] > 0)
            DrawQuad(x, y, width, height, 0, texture, kAlphaOfUse[use], {1, 1, 1, 1},
                     tiles.first[use], tiles.count[use]);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
}

void Renderer::Compose(const State& state, bool withSprites) {
    ComposeInto(screen_.framebuffer, state, withSprites);
}

void Renderer::Present(const State& state, int drawableWidth, int drawableHeight) {
    if (drawableWidth == width_ && drawableHeight == height_) {
        // The window is the screen: built there at once, without a copy.
        ComposeInto(0, state, true);
        return;
    }
    ComposeInto(screen_.framebuffer, state, true);
    Show(drawableWidth, drawableHeight);
}

bool Renderer::FirstOpCoversScreen(const State& state) {
    if (state.drawOps.empty()) return false;
    const DrawOp& op = state.drawOps.front();
    if (op.kind == DrawOp::Kind::kClear) return true;
    if (op.kind == DrawOp::Kind::kBox)
        return op.x1 <= 0 && op.y1 <= 0 && op.x2 >= width_ && op.y2 >= height_;
    const Image* image = state.images.Find(op.image);
    // Its texture is brought up to date first, so that its alpha flags are the picture's own.
    return image != nullptr && images_.Get(state, op.image) != 0 && op.x1 <= 0 && op.y1 <= 0 &&
           op.x1 + image->pixels.width >= width_ && op.y1 + image->pixels.height >= height_ &&
           AlphaOfPicture(op.image, op.transparent, 1) == QuadAlpha::kIgnored;
}

void Renderer::ComposeInto(GLuint framebuffer, const State& state, bool withSprites) {
    composed_ = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    const bool covered = FirstOpCoversScreen(state);
    if (!covered) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (!covered && !sceneRect_.Empty() && !sceneBlank_) {
        // Only the camera's view rectangle of the 3D picture shows.
        const Rect& r = sceneRect_;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.framebuffer);
        glBlitFramebuffer(r.x1, height_ - r.y2, r.x2, height_ - r.y1, r.x1, height_ - r.y2, r.x2,
                          height_ - r.y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    for (const QuadProgram& quad : quadPrograms_) {
        quad.program.Use();
        glUniform2f(quad.at.picture, static_cast<float>(width_), static_cast<float>(height_));
        glUniform1i(quad.at.texture, 0);
    }
    quadProgram_ = -1;
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, pixelSampler_);
    glBindVertexArray(quadArray_);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    quadBlend_ = 0;
    for (const DrawOp& op : state.drawOps) {
        const std::array<float, 4> color{op.color[0] / 255.0f, op.color[1] / 255.0f,
                                         op.color[2] / 255.0f, 1.0f};
        switch (op.kind) {
            case DrawOp::Kind::kClear:
                DrawQuad(0, 0, static_cast<float>(width_), static_cast<float>(height_), 0, 0,
                         QuadAlpha::kIgnored, color);
                break;
            case DrawOp::Kind::kBox:
                if (op.x2 > op.x1 && op.y2 > op.y1)
                    DrawQuad(static_cast<float>(op.x1), static_cast<float>(op.y1),
                             static_cast<float>(op.x2 - op.x1), static_cast<float>(op.y2 - op.y1),
                             0, 0, QuadAlpha::kIgnored, color);
                break;
            case DrawOp::Kind::kPaste: {
                const Image* image = state.images.Find(op.image);
                const GLuint texture = images_.Get(state, op.image);
                if (image == nullptr || texture == 0) break;
                const auto x = static_cast<float>(op.x1), y = static_cast<float>(op.y1);
                const auto w = static_cast<float>(image->pixels.width);
                const auto h = static_cast<float>(image->pixels.height);
                const QuadAlpha alpha = AlphaOfPicture(op.image, op.transparent, 1);
                if (const PictureTiles* tiles = images_.TilesOf(op.image);
                    tiles != nullptr && alpha != QuadAlpha::kIgnored)
                    DrawPieces(x, y, w, h, texture, *tiles);
                else
                    DrawQuad(x, y, w, h, 0, texture, alpha, {1, 1, 1, 1});
                break;
            }
        }
    }
    if (withSprites) DrawSprites(state);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void Renderer::DrawSprites(const State& state) {
    // Sprites are drawn afresh over a freshly composed screen every frame, so a sprite that
    // saves its background and one that does not look the same: neither leaves a trail.
    sprites_.clear();
    for (const Sprite& sprite : state.sprites.All())
        if (sprite.exists && sprite.visible && sprite.alpha > 0) sprites_.push_back(&sprite);
    std::sort(sprites_.begin(), sprites_.end(),
              [](const Sprite* a, const Sprite* b) { return a->order < b->order; });
    for (const Sprite* sprite : sprites_) {
        const Image* image = state.images.Find(sprite->image);
        const GLuint texture = images_.Get(state, sprite->image);
        if (image == nullptr || texture == 0) continue;
        const float opacity = static_cast<float>(sprite->alpha) / 255.0f;
        DrawQuad(static_cast<float>(sprite->x), static_cast<float>(sprite->y),
                 static_cast<float>(image->pixels.width), static_cast<float>(image->pixels.height),
                 sprite->angle, texture,
                 AlphaOfPicture(sprite->image, sprite->transparent != 0, opacity),
                 {1, 1, 1, opacity});
    }
}

void Renderer::ReadScreen(int x1, int y1, int x2, int y2, Pixels& out) {
    out.width = std::max(0, x2 - x1);
    out.height = std::max(0, y2 - y1);
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
    const int cx1 = std::clamp(x1, 0, width_), cy1 = std::clamp(y1, 0, height_);
    const int cx2 = std::clamp(x2, 0, width_), cy2 = std::clamp(y2, 0, height_);
    if (cx2 <= cx1 || cy2 <= cy1) return;
    const int w = cx2 - cx1, h = cy2 - cy1;
    readBuffer_.resize(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, composed_);
    if (composed_ == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(cx1, height_ - cy2, w, h, GL_RGBA, GL_UNSIGNED_BYTE, readBuffer_.data());
    // OpenGL's rows run bottom to top; the engine's top to bottom.
    for (int row = 0; row < h; ++row) {
        const uint8_t* source = &readBuffer_[static_cast<size_t>(h - 1 - row) * w * 4];
        uint8_t* target =
            &out.rgba[(static_cast<size_t>(cy1 - y1 + row) * out.width + (cx1 - x1)) * 4];
        for (int x = 0; x < w; ++x) {
            target[x * 4 + 0] = source[x * 4 + 0];
            target[x * 4 + 1] = source[x * 4 + 1];
            target[x * 4 + 2] = source[x * 4 + 2];
        }
    }
}

void Renderer::Show(int drawableWidth, int drawableHeight) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The largest picture of the screen's shape that fits, centred: bars fill the rest.
    const double scale = std::min(static_cast<double>(drawableWidth) / width_,
                                  static_cast<double>(drawableHeight) / height_);
    const int w = static_cast<int>(width_ * scale), h = static_cast<int>(height_ * scale);
    const int x = (drawableWidth - w) / 2, y = (drawableHeight - h) / 2;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.framebuffer);
    glBlitFramebuffer(0, 0, width_, height_, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                      w == width_ && h == height_ ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
