// The 3D pass. Render3D records what the view through camera 0 draws: which objects, in which
// order, by which program, with which picture, material and placement, after bringing their
// models and pictures onto the GPU. Composing the screen replays the record straight into the
// framebuffer being built, under the 2D operations. So a frame is one batch of rasterizer work
// (llvmpipe wakes its threads once) and no off-screen view is copied onto the screen, which
// without a GPU costs as much as drawing a full-screen picture.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "core/matrix.h"
#include "core/pose.h"
#include "hash.h"
#include "renderer.h"
#include "shaders.h"

namespace engine {
namespace {

using shaders::kMaxBones;
using shaders::kMaxLights;
// The side of a particle's square in world units.
constexpr float kParticleSize = 3.0f;

// Swaps rows and columns. For a matrix that only turns, this is also its inverse, which is how
// ViewMatrix uses it; a matrix that moves or scales would need a real inverse.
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
    // Multiply applies its left matrix first. Undoing "turn, then move" means moving back first
    // and then turning back, so the translation stands on the left.
    const Mat4 turn = RotationXYZ(camera.angle);
    const Vec3 back{-camera.position.x, -camera.position.y, -camera.position.z};
    return Multiply(Translation(back), Transposed(turn));
}

// Left-handed perspective (x right, y up, z into the screen) into OpenGL's clip space.
Mat4 Projection(const Camera& camera, float aspect) {
    // The matrix is written for row vectors: x, y, z, 1 times p gives w = z, and depth runs from
    // -1 at the near range to 1 at the far range. At z = near the third column gives -near, and
    // divided by w = near that is -1.
    const auto [nearRange, farRange] = ViewRangeOf(camera);
    // An angle of 1 degree or less, or 179 or more, is replaced by 61.9, since the tangent below
    // would come near zero or grow without bound.
    const float fov = camera.fov > 1 && camera.fov < 179 ? camera.fov : 61.9f;
    // The angle is the vertical one. At 90 degrees the tangent of 45 is 1 and the scale is 1; x is
    // divided by the aspect on top, so a wider view shows more at the sides.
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

// Maps colour bytes to the range 0 to 1, for example 51 to 0.2.
std::array<float, 3> Unit(const std::array<uint8_t, 3>& c) {
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f};
}

// A coloured object replaces the red, green and blue of the material. The alpha stays the
// material's, so recolouring does not change how much shows through.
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
    // All three bytes at zero mean "not set", so black falls back to the material's emissive
    // colour.
    const bool own = object.emissive[0] != 0 || object.emissive[1] != 0 || object.emissive[2] != 0;
    return own ? Unit(object.emissive) : mesh.material.emissive;
}

// Translucent objects are drawn after everything solid, far to near and without writing depth,
// so that what lies inside or behind them shows through. A picture whose alpha is only the colour
// key's cut-out is not translucent: it writes depth like opaque geometry.
bool IsTranslucent(const Object& object, uint8_t alphaUse) {
    // alphaFactor is a percentage, so anything under 100 lets the background through. Partial
    // alpha in a picture or material counts only while transparency is 1; otherwise the object
    // stays with the solid ones.
    return object.ghost || object.alphaFactor < 100 ||
           (object.transparency == 1 && (alphaUse & kAlphaPartial) != 0);
}

// Where a mesh on node `node` is placed: by the node's pose, then by the object's world; by the
// world alone when the pose has no such node.
Mat4 MeshPlacement(const std::vector<Mat4>& pose, int node, const Mat4& world) {
    // The sign is tested before the cast, because a node of -1 would turn into a huge unsigned
    // index.
    return node >= 0 && static_cast<size_t>(node) < pose.size() ? Multiply(pose[node], world)
                                                                : world;
}

// What passes here has a model with at least one mesh, which AddOccluder relies on when it takes
// meshes[0].
bool Drawable(const Object& object) {
    return object.exists && object.visible && object.model != nullptr &&
           !object.model->meshes.empty();
}

float Distance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Mesh variants by number (Renderer::kMeshVariants): five flags, then for lit ones the light
// count (3 bits) and which lights are point lights (4 bits).
size_t MeshKey(bool skinned, bool instanced, bool lit, bool textured, bool cutOut, int lights,
               int pointMask) {
    // The bits are 1 skinned, 2 instanced, 4 textured, 8 cut-out and 16 lit. Cut-out is dropped
    // without a picture, as there is no alpha to cut by, so both cases share one program.
    size_t key = (skinned ? 1u : 0u) | (instanced ? 2u : 0u) | (textured ? 4u : 0u) |
                 (textured && cutOut ? 8u : 0u);
    // A lit, textured mesh under two lights of which the second is a point light has the key 4 +
    // 16 + (2 << 5) + (2 << 8) = 596. Unlit meshes leave the lights out, so a change of lights
    // needs no new program for them. More than four lights would push the mask beyond its bits.
    if (lit) key |= 16u | static_cast<size_t>(lights) << 5 | static_cast<size_t>(pointMask) << 8;
    return key;
}

}  // namespace

Renderer::MeshUniforms Renderer::Locate(const GlProgram& m) {
    // The values are matched by position, so their order here has to follow the order of the
    // fields in MeshUniforms.
    return MeshUniforms{
        m.Location("uWorld"),      m.Location("uViewProjection"), m.Location("uBones"),
        m.Location("uTexture"),    m.Location("uDiffuse"),        m.Location("uEmissive"),
        m.Location("uAmbient"),    m.Location("uLightPosition"),  m.Location("uLightColor"),
        m.Location("uLightRange"), m.Location("uAlphaFactor")};
}

// Builds a program the first time its variant is asked for and keeps it in the slot of its key.
// Returns null for a variant that cannot be used, and the callers then record no draw.
Renderer::MeshProgram* Renderer::MeshProgramOf(const MeshVariant& v) {
    // The key depends on the lights of the current scene, so CollectLights has to run before any
    // draw is recorded.
    const size_t key = MeshKey(v.skinned, v.instanced, v.lit, v.textured, v.cutOut,
                               scene_.lights.count, scene_.lights.pointMask);
    std::unique_ptr<MeshProgram>& slot = meshPrograms_[key];
    // A slot that is filled but has no view uniform is an earlier failure. It is answered with
    // null at once, so the driver is not asked to compile the same source again.
    if (slot) return slot->at.viewProjection >= 0 ? slot.get() : nullptr;
    slot = std::make_unique<MeshProgram>();
    // snprintf cuts the text off at the end of this buffer instead of overrunning it, so further
    // defines may need a larger one.
    char defines[512];
    // What goes into the defines must agree with what goes into the key, or two different programs
    // would compete for one slot. That is why the light values are zero when unlit and the cut-out
    // flag is read back from the key.
    std::snprintf(defines, sizeof defines,
                  "#define SKINNED %d\n#define INSTANCED %d\n#define LIT %d\n"
                  "#define LIGHT_COUNT %d\n#define POINT_LIGHTS %d\n#define TEXTURED %d\n"
                  "#define CUT_OUT %d\n#define MAX_BONES %d\n#define MAX_LIGHTS %d\n"
                  "#define POSITION_AT %u\n#define NORMAL_AT %u\n#define UV_AT %u\n"
                  "#define WEIGHTS_AT %u\n#define BONES_AT %u\n#define WORLD_AT %u\n",
                  v.skinned ? 1 : 0, v.instanced ? 1 : 0, v.lit ? 1 : 0,
                  v.lit ? scene_.lights.count : 0, v.lit ? scene_.lights.pointMask : 0,
                  v.textured ? 1 : 0, (key & 8u) != 0 ? 1 : 0, kMaxBones, kMaxLights,
                  shaders::kPositionAt, shaders::kNormalAt, shaders::kUvAt, shaders::kWeightsAt,
                  shaders::kBonesAt, shaders::kWorldAt);
    // A program the driver rejects keeps its slot, marked by its missing view uniform.
    if (slot->program.Build(shaders::kMeshVertex, shaders::kMeshFragment, defines))
        slot->at = Locate(slot->program);
    else
        slot->at.viewProjection = -1;
    return slot->at.viewProjection >= 0 ? slot.get() : nullptr;
}

// Makes a program current and gives it the values that hold for the whole replay. Uniforms are set
// on the current program, so the switch has to come first.
void Renderer::UseProgram(MeshProgram* program) {
    if (program != mesh_) {
        mesh_ = program;
        program->program.Use();
    }
    // replays_ goes up by one per replay, so a program used by many draws gets the view and the
    // lights once, at its first draw, even when other programs are used in between.
    if (program->replay == replays_) return;
    program->replay = replays_;
    const MeshUniforms& at = program->at;
    const FrameLights& lights = scene_.lights;
    glUniformMatrix4fv(at.viewProjection, 1, GL_FALSE, scene_.viewProjection.m.data());
    glUniform1i(at.texture, 0);
    glUniform3fv(at.ambient, 1, lights.ambient.data());
    glUniform4fv(at.lightPosition, kMaxLights, lights.positions.data());
    glUniform3fv(at.lightColor, kMaxLights, lights.colors.data());
    glUniform1fv(at.lightRange, kMaxLights, lights.ranges.data());
}

// Gathers how alpha occurs in whatever the object will show, as flags from its pictures and
// materials. KindOf decides from them between opaque, cut-out and translucent.
uint8_t Renderer::AlphaUseOfObject(const State& state, const Object& object) {
    uint8_t use = 0;
    // A picture set on the object counts only if it can be had; otherwise the model's pictures are
    // looked at, the same fallback that TextureOf uses when drawing.
    const bool ownTexture =
        object.textureImage != 0 && images_.Get(state, object.textureImage) != 0;
    if (ownTexture) use = images_.AlphaOf(object.textureImage);
    const GpuModel& gpu = models_.Get(object.model);
    for (const Mesh& mesh : object.model->meshes) {
        // A see-through material counts like partial alpha in a picture, even where the object's
        // own picture replaces the material's.
        if (mesh.material.diffuse[3] < 1) use |= kAlphaPartial;
        const int texture = mesh.material.texture;
        if (!ownTexture && texture >= 0 && static_cast<size_t>(texture) < gpu.texturesAlpha.size())
            use |= gpu.texturesAlpha[texture];
    }
    return use;
}

// Packs the lights that exist into consecutive shader slots in the order of their ids, leaving no
// gaps. Count and point mask refer to these slots, not to the ids, and both go into the program
// key.
void Renderer::CollectLights(const State& state) {
    // The level is a percentage; values outside 0 to 100 are brought back to the nearest end.
    // Level 50 with a colour byte of 255 gives 0.5.
    const float level = std::clamp(state.ambientLevel, 0, 100) / 100.0f;
    const auto ambient = Unit(state.ambientColor);
    FrameLights& frame = scene_.lights;
    // Starting from an empty record clears the mask and the slots of lights that have gone since
    // the last frame.
    frame = FrameLights{};
    frame.ambient = {ambient[0] * level, ambient[1] * level, ambient[2] * level};
    float* positions = frame.positions.data();
    float* colors = frame.colors.data();
    float* ranges = frame.ranges.data();
    int count = 0;
    const auto& lights = state.lights.All();
    // Lights that exist beyond the first kMaxLights are left out, so low ids take precedence.
    for (size_t id = 0; id < lights.size() && count < kMaxLights; ++id) {
        const Light& light = lights[id];
        if (!light.exists) continue;
        if (light.point) {
            positions[count * 4 + 0] = light.position.x;
            positions[count * 4 + 1] = light.position.y;
            positions[count * 4 + 2] = light.position.z;
            positions[count * 4 + 3] = 1;
            // The bit is that of the slot: point lights in slots 0 and 2 give the mask 5.
            frame.pointMask |= 1 << count;
        } else {
            // A directional light shines down (+z) and a little across the maze.
            const float length = std::sqrt(0.3f * 0.3f + 0.4f * 0.4f + 1.0f);
            // Divided by its length, about 1.118, the direction becomes roughly (0.27, 0.36,
            // 0.89), a unit vector.
            positions[count * 4 + 0] = 0.3f / length;
            positions[count * 4 + 1] = 0.4f / length;
            positions[count * 4 + 2] = 1.0f / length;
        }
        const auto color = Unit(light.color);
        std::copy(color.begin(), color.end(), colors + count * 3);
        // A range of zero or less means that none was given and becomes 1000 world units.
        ranges[count] = light.range > 0 ? light.range : 1000.0f;
        ++count;
    }
    frame.count = count;
}

// Lets Render3D tell a view without anything to draw from one that shows particles alone. It stops
// at the first live particle.
bool Renderer::HasLiveParticles(const State& state) {
    for (const Emitter& emitter : state.emitters.All())
        if (emitter.exists)
            for (const Emitter::Particle& p : emitter.particles)
                if (p.alive) return true;
    return false;
}

// Makes one item for each drawable object that may be in view and files it as opaque or
// translucent. World-space box corners of rigid objects are kept in corners_, where an item refers
// to its own stretch, so that the later test against occluders need not compute them again.
void Renderer::CollectItems(const State& state, const Mat4& viewProjection) {
    opaque_.items.clear();
    translucent_.items.clear();
    corners_.clear();
    occluders_.clear();
    content_ = kHashStart;
    const auto& objects = state.objects.All();
    for (size_t id = 0; id < objects.size(); ++id) {
        const Object& object = objects[id];
        if (!Drawable(object)) continue;
        // The hash is taken before the view test, so it covers drawable objects outside the view
        // too. Render3D compares it with the recorded one to tell whether the same objects with
        // the same models are still there.
        content_ = HashValue(id, HashValue(object.model.get(), content_));
        content_ = HashValue(object.model->version, content_);
        const GpuModel& gpu = models_.Get(object.model);
        const auto firstCorner = static_cast<uint32_t>(corners_.size());
        // The pointer leads to the shared pose_ buffer and holds this object's pose until PoseOf
        // runs again. Nothing between here and AddOccluder calls it.
        const std::vector<Mat4>* pose = RigidPoseOf(object, gpu);
        if (pose != nullptr) {
            AppendMeshCorners(object, gpu, *pose);
            if (OutsideView(corners_.data() + firstCorner, corners_.size() - firstCorner,
                            viewProjection)) {
                // The corners of an object outside the view are taken off again, so the next
                // object starts where this one did.
                corners_.resize(firstCorner);
                continue;
            }
        }
        const DrawKind kind = KindOf(state, object);
        // A skinned object has appended no corners, so its cornerCount is 0. LeaveOutHidden takes
        // that as "cannot be judged" and keeps it.
        DrawItem item{.key = SortKeyOf(object, gpu, kind, state.camera),
                      .id = static_cast<int>(id),
                      .kind = kind,
                      .blend = Blends(kind, object),
                      .look = LookOf(state, object, kind),
                      .firstCorner = firstCorner,
                      .cornerCount = static_cast<uint32_t>(corners_.size() - firstCorner)};
        // Only opaque, rigid objects whose model has a flat shape can hide others. One that is cut
        // out or translucent lets things show through it.
        if (kind == DrawKind::kOpaque && pose != nullptr && gpu.flat)
            item.occluder = AddOccluder(object, item.id, gpu, *pose, state.camera);
        (kind == DrawKind::kTranslucent ? translucent_ : opaque_).items.push_back(item);
    }
}

// The result lives in a buffer shared by all objects and is overwritten by the next call, so use
// it up before asking for another object's pose.
const std::vector<Mat4>& Renderer::PoseOf(const Object& object) {
    EvaluatePose(*object.model, object.frame, pose_);
    return pose_;
}

// Returns null if a mesh is moved by bones, because the boxes of the meshes do not bound vertices
// that bones carry elsewhere. Such objects are neither tested against the view nor hidden behind
// occluders.
const std::vector<Mat4>* Renderer::RigidPoseOf(const Object& object, const GpuModel& gpu) {
    for (const GpuMesh& mesh : gpu.meshes)
        if (mesh.skinned && !object.model->bones.empty()) return nullptr;
    return &PoseOf(object);
}

// Places the box of each mesh with the same matrix that the mesh is drawn with, so the corners
// enclose what will appear. Meshes without indices draw nothing and would only widen the result.
void Renderer::AppendMeshCorners(const Object& object, const GpuModel& gpu,
                                 const std::vector<Mat4>& pose) {
    const Model& model = *object.model;
    const Mat4 world = ObjectWorld(object);
    for (size_t i = 0; i < model.meshes.size() && i < gpu.boxes.size(); ++i)
        if (gpu.meshes[i].indexCount != 0)
            AppendCorners(gpu.boxes[i], MeshPlacement(pose, model.meshes[i].node, world), corners_);
}

Renderer::DrawKind Renderer::KindOf(const State& state, const Object& object) {
    const uint8_t alphaUse = AlphaUseOfObject(state, object);
    // Translucency is asked first, so a picture with both partial and keyed alpha is translucent
    // when transparency is 1. Partial alpha alone with another transparency value ends as opaque.
    if (IsTranslucent(object, alphaUse)) return DrawKind::kTranslucent;
    return (alphaUse & kAlphaKeyed) != 0 ? DrawKind::kCutOut : DrawKind::kOpaque;
}

// A cut-out object with transparency 1 blends as well, yet it stays in the opaque list and writes
// depth.
bool Renderer::Blends(DrawKind kind, const Object& object) {
    return kind == DrawKind::kTranslucent ||
           (kind == DrawKind::kCutOut && object.transparency == 1);
}

float Renderer::SortKeyOf(const Object& object, const GpuModel& gpu, DrawKind kind,
                          const Camera& camera) {
    // Opaque and cut-out objects are drawn from near to far by their far side, so that the sky
    // sphere around everything comes last and most of it fails the depth test before shading;
    // translucent ones from far to near by their place.
    const float distance = Distance(object.position, camera.position);
    if (kind == DrawKind::kTranslucent) return distance;
    // Scales are percentages, and a negative one mirrors, so the largest absolute value bounds the
    // size. At distance 10 with radius 4 and a largest scale of 150 the key is 10 + 4 * 1.5 = 16.
    const float scale =
        std::max({std::abs(object.scale.x), std::abs(object.scale.y), std::abs(object.scale.z)}) /
        100.0f;
    return distance + gpu.radius * scale;
}

// Tries to make an occluder of the object's first mesh and returns its place in occluders_, or -1
// if none can be made from it in this view.
int Renderer::AddOccluder(const Object& object, int id, const GpuModel& gpu,
                          const std::vector<Mat4>& pose, const Camera& camera) {
    const Mesh& mesh = object.model->meshes[0];
    const Mat4 placed = MeshPlacement(pose, mesh.node, ObjectWorld(object));
    const auto occluder = Occluder::Make(*gpu.flat, mesh, placed, object.cull, camera, depthBits_);
    if (!occluder) return -1;
    // The order is a placeholder of 0; the real one is known once the items are sorted and
    // grouped, and NumberDraws fills it in.
    occluders_.push_back(PlacedOccluder{*occluder, 0, id});
    return static_cast<int>(occluders_.size() - 1);
}

// Tells whether a single occluder hides all the points. Occluders are tried one by one, so
// something covered by two of them together still counts as visible.
bool Renderer::HiddenBehindOccluder(const Vec3* points, size_t count, const DrawItem& item) const {
    for (const PlacedOccluder& o : occluders_) {
        // An object must not be hidden by its own surface, which matters when RecordVisibleRuns
        // tests parts of the very object that made the occluder.
        if (o.id == item.id) continue;
        // What is drawn before the occluder in its plane loses to it there (the depth test
        // passes equal depths), so it is hidden too; what is drawn after it shows there.
        if (o.occluder.Hides(points, count, item.order < o.order)) return true;
    }
    return false;
}

// Numbers the items in the order they will be drawn, the opaque list first. Grouping may move
// items forward, so it goes by members: with members 0, 2, 1 item 2 gets number 1 and item 1 gets
// number 2.
void Renderer::NumberDraws() {
    uint32_t order = 0;
    for (DrawList* list : {&opaque_, &translucent_})
        for (const uint32_t member : list->members)
            list->items[member].order = order++;
    // Opaque items alone make occluders, so the translucent list need not be searched.
    for (const DrawItem& item : opaque_.items)
        if (item.occluder >= 0) occluders_[item.occluder].order = item.order;
}

// Removes hidden members from each group by moving the remaining ones to the front of the group's
// own stretch of members. The entries behind the new count are leftovers and are no longer read.
void Renderer::LeaveOutHidden(DrawList& list) {
    // Groups keep their places: the order the occluders were judged by is the order drawn.
    for (Group& group : list.groups) {
        const auto begin = list.members.begin() + static_cast<std::ptrdiff_t>(group.first);
        const auto end = std::remove_if(
            begin, begin + static_cast<std::ptrdiff_t>(group.count), [&](uint32_t member) {
                const DrawItem& item = list.items[member];
                // Items without corners are kept. The test also has to come first, since such an
                // item's firstCorner may be the end of corners_.
                return item.cornerCount != 0 &&
                       HiddenBehindOccluder(&corners_[item.firstCorner], item.cornerCount, item);
            });
        // The count may drop to 0, which AnyDraws and RecordItems allow for, or to 1, and then the
        // object is recorded on its own instead of as an instance.
        group.count = static_cast<size_t>(end - begin);
    }
}

bool Renderer::AnyDraws() const {
    for (const DrawList* list : {&opaque_, &translucent_})
        for (const Group& group : list->groups)
            if (group.count > 0) return true;
    return false;
}

// The steps depend on each other: items are sorted before grouping, numbered after it, and tested
// against occluders only when both sides have their numbers. Lights and view matrix must be in
// scene_ before the items are recorded.
void Renderer::Render3D(const State& state) {
    models_.ReleaseUnused();
    const Camera& camera = state.camera;
    // The view is cut to the screen. One that is empty or lies wholly outside is left here, which
    // also keeps the aspect ratio below from dividing by a height of zero.
    const Rect rect{std::clamp(camera.viewX1, 0, width_), std::clamp(camera.viewY1, 0, height_),
                    std::clamp(camera.viewX2, 0, width_), std::clamp(camera.viewY2, 0, height_)};
    if (rect.Empty()) return ClearScene();
    const Mat4 viewProjection =
        Multiply(ViewMatrix(camera),
                 Projection(camera, static_cast<float>(rect.x2 - rect.x1) / (rect.y2 - rect.y1)));
    CollectItems(state, viewProjection);
    SortItems();
    // Depth decides what shows among opaque objects, so alike ones anywhere draw together;
    // translucent ones keep their order.
    GroupItems(opaque_, true);
    GroupItems(translucent_, false);
    NumberDraws();
    // Without occluders nothing can be hidden, so both passes over the lists are saved.
    if (!occluders_.empty()) {
        LeaveOutHidden(opaque_);
        LeaveOutHidden(translucent_);
    }
    if (!AnyDraws() && !HasLiveParticles(state)) {
        // Nothing to draw. Without the backdrop the view keeps what it showed, but only while
        // it shows the scene in the same place (see DisableBackdrop); else it is black.
        const bool keep = !state.display.backdrop && scene_.drawn && scene_.rect == rect &&
                          scene_.content == content_ && scene_.particles.empty();
        if (!keep) ClearScene();
        return;
    }
    // The old record is dropped only now, because the case above may have to keep it.
    ClearScene();
    scene_.drawn = true;
    scene_.rect = rect;
    scene_.content = content_;
    // RecordVisibleRuns tests its boxes against this matrix, so it is set before RecordItems.
    scene_.viewProjection = viewProjection;
    CollectLights(state);
    RecordItems(state, opaque_);
    // The number of draws so far is the index of the first translucent one. Replay3D stops writing
    // depth there.
    scene_.firstTranslucent = scene_.draws.size();
    RecordItems(state, translucent_);
    RecordParticles(state);
    UploadSceneBuffers();
}

void Renderer::SortItems() {
    // Opaque objects without a cut-out come first, so that the program changes once. Equal keys
    // keep id order; std::sort with the id as tie-break needs no buffer, unlike std::stable_sort.
    std::sort(opaque_.items.begin(), opaque_.items.end(), [](const DrawItem& a, const DrawItem& b) {
        // This list holds just two kinds, so when they differ, the first argument goes ahead
        // exactly if the second is the cut-out one.
        if (a.kind != b.kind) return b.kind == DrawKind::kCutOut;
        return a.key != b.key ? a.key < b.key : a.id < b.id;
    });
    // The larger distance goes first. At equal distance the lower id is drawn first, and the
    // higher one blends over it.
    std::sort(translucent_.items.begin(), translucent_.items.end(),
              [](const DrawItem& a, const DrawItem& b) {
                  return a.key != b.key ? a.key > b.key : a.id < b.id;
              });
}

// Empties the record and marks it as not drawn. The rectangle and the content hash stay behind,
// but Render3D looks at them only while drawn is set.
void Renderer::ClearScene() {
    scene_.drawn = false;
    scene_.draws.clear();
    scene_.matrices.clear();
    scene_.bones.clear();
    scene_.instanceMatrices.clear();
    scene_.particles.clear();
    scene_.models.clear();
    particleVertices_.clear();
}

// Turns the groups into draws. Members of a group look alike, so the first one left stands for all
// of them in choosing program, picture and material.
void Renderer::RecordItems(const State& state, const DrawList& list) {
    const auto& objects = state.objects.All();
    for (const Group& group : list.groups) {
        if (group.count == 0) continue;
        const DrawItem& item = list.items[list.members[group.first]];
        if (group.count < 2)
            RecordObject(state, objects[item.id], item);
        else
            RecordInstanced(state, list, group, item);
    }
}

// Notes the model in the record next to the draws that use its vertex arrays. ClearScene drops
// both together.
const GpuModel& Renderer::RecordModel(const Object& object) {
    scene_.models.push_back(object.model);
    return models_.Get(object.model);
}

void Renderer::RecordObject(const State& state, const Object& object, const DrawItem& item) {
    const Model& model = *object.model;
    const GpuModel& gpu = RecordModel(object);
    const std::vector<Mat4>& pose = PoseOf(object);
    const Mat4 world = ObjectWorld(object);
    for (size_t i = 0; i < model.meshes.size() && i < gpu.meshes.size(); ++i) {
        const Mesh& mesh = model.meshes[i];
        const GLuint texture = TextureOf(state, object, gpu, mesh);
        // A mesh made for skinning whose model has no bones has nothing to move it and is placed
        // by its node like a rigid one.
        if (gpu.meshes[i].skinned && !model.bones.empty())
            RecordSkinned(object, mesh, gpu.meshes[i], pose, world, texture, item);
        else
            RecordRigid(object, mesh, gpu.meshes[i], gpu.runs[i],
                        MeshPlacement(pose, mesh.node, world), texture, item);
    }
}

// Adds a draw with everything that does not depend on placement; the caller fills in matrices,
// winding and index range. The pointer leads into scene_.draws and may dangle after the next call,
// so finish one draw before starting another. Null means the mesh has no indices or its program
// cannot be used.
Renderer::MeshDraw* Renderer::NewDraw(const Object& object, const Mesh& mesh, const GpuMesh& gpu,
                                      GLuint texture, const DrawItem& item, bool skinned,
                                      bool instanced) {
    if (gpu.indexCount == 0) return nullptr;
    MeshProgram* program = MeshProgramOf(
        MeshVariant{skinned, instanced, object.lit, texture != 0, CutsOut(item.kind)});
    if (program == nullptr) return nullptr;
    MeshDraw& draw = scene_.draws.emplace_back();
    draw.program = program;
    draw.vertexArray = gpu.vertexArray;
    draw.indexCount = gpu.indexCount;
    draw.texture = texture;
    // Samplers lie in pairs per wrap mode, without and with mipmaps: mode 2 with mipmaps is number
    // 5. Modes outside 0 to 2 are treated as mode 0, which keeps the index in range.
    const int wrap = object.textureMode >= 0 && object.textureMode <= 2 ? object.textureMode : 0;
    draw.sampler = samplers_[wrap * 2 + (object.textureMipMode != 0 ? 1 : 0)];
    draw.blend = item.blend;
    draw.cull = object.cull;
    draw.ghost = object.ghost;
    draw.alphaFactor = std::clamp(object.alphaFactor, 0.0f, 100.0f) / 100.0f;
    draw.diffuse = DiffuseOf(object, mesh);
    draw.emissive = EmissiveOf(object, mesh);
    return &draw;
}

void Renderer::RecordSkinned(const Object& object, const Mesh& mesh, const GpuMesh& gpu,
                             const std::vector<Mat4>& pose, const Mat4& world, GLuint texture,
                             const DrawItem& item) {
    // Skinned vertices are placed by their bones' poses, then by the object: each part of the
    // mesh by the bones of its palette.
    const Model& model = *object.model;
    // This is the place, counted in floats, where the world matrix is appended at the end. All
    // parts of the mesh share that one matrix.
    const auto placement = static_cast<uint32_t>(scene_.matrices.size());
    // Two mirrorings cancel out: under a world that mirrors, a bone that also mirrors leaves the
    // faces as they were. So a bone turns faces over when exactly one of the two mirrors.
    const bool worldMirrors = Mirrors(world);
    for (const BonePart& part : gpu.parts) {
        MeshDraw* draw = NewDraw(object, mesh, gpu, texture, item, true, false);
        // Whether NewDraw fails depends on the mesh and the variant, not on the part. It therefore
        // fails at the first part, before any draw refers to the world matrix that is then not
        // appended.
        if (draw == nullptr) return;
        draw->world = placement;
        draw->firstIndex = part.firstIndex;
        // Replaces the count of the whole mesh, which NewDraw put there, with that of this part.
        draw->indexCount = part.indexCount;
        draw->bones = static_cast<uint32_t>(scene_.bones.size());
        draw->boneCount = static_cast<uint32_t>(part.bones.size());
        bool someMirror = false, someKeep = false;
        for (const uint8_t b : part.bones) {
            // A palette entry beyond the model's bones gets a default matrix, and a bone whose
            // node is not in the pose its offset alone. A matrix is appended either way, because
            // the vertices refer to palette positions and a gap would shift the ones after it.
            const Bone* bone = b < model.bones.size() ? &model.bones[b] : nullptr;
            const Mat4 skin = bone == nullptr ? Mat4{}
                              : static_cast<size_t>(bone->node) < pose.size()
                                  ? Multiply(bone->offset, pose[bone->node])
                                  : bone->offset;
            (Mirrors(skin) != worldMirrors ? someMirror : someKeep) = true;
            scene_.bones.insert(scene_.bones.end(), skin.m.begin(), skin.m.end());
        }
        // A bone that mirrors (a limb modelled once and mirrored for the other side) turns its
        // vertices' faces over. When only some of the part's bones do, no one winding tells its
        // front faces, so the part is drawn with both sides.
        draw->mirrored = someMirror && !someKeep;
        // With culling off, the winding no longer matters for which faces are seen.
        if (someMirror && someKeep) draw->cull = false;
    }
    scene_.matrices.insert(scene_.matrices.end(), world.m.begin(), world.m.end());
}

void Renderer::RecordRigid(const Object& object, const Mesh& mesh, const GpuMesh& gpu,
                           const std::vector<TriangleRun>& runs, const Mat4& placed, GLuint texture,
                           const DrawItem& item) {
    // The matrix is appended after the draws, so its place is taken beforehand. With no draw made
    // for a whole mesh, the function returns without appending one.
    const auto placement = static_cast<uint32_t>(scene_.matrices.size());
    // A mesh split into runs is tested piece by piece, so that a large one, partly out of view or
    // hidden, is drawn in part.
    if (!runs.empty()) {
        RecordVisibleRuns(object, mesh, gpu, runs, placed, placement, texture, item);
    } else if (MeshDraw* draw = NewDraw(object, mesh, gpu, texture, item, false, false)) {
        draw->world = placement;
        draw->mirrored = Mirrors(placed);
    } else {
        return;
    }
    scene_.matrices.insert(scene_.matrices.end(), placed.m.begin(), placed.m.end());
}

// Records the visible runs of a mesh and joins neighbours into one draw. If runs of 300 indices
// start at 0, 300 and 600 and all are visible, one draw of 900 results; if the middle one is
// hidden, there are two draws of 300.
void Renderer::RecordVisibleRuns(const Object& object, const Mesh& mesh, const GpuMesh& gpu,
                                 const std::vector<TriangleRun>& runs, const Mat4& placed,
                                 uint32_t world, GLuint texture, const DrawItem& item) {
    MeshDraw* open = nullptr;  // the draw the next run joins when it follows on
    const bool mirrored = Mirrors(placed);
    for (const TriangleRun& run : runs) {
        runCorners_.clear();
        AppendCorners(run.box, placed, runCorners_);
        if (OutsideView(runCorners_.data(), runCorners_.size(), scene_.viewProjection) ||
            HiddenBehindOccluder(runCorners_.data(), runCorners_.size(), item)) {
            open = nullptr;
            continue;
        }
        // Runs are joined only when the next one starts exactly where the open draw ends, since a
        // draw covers one unbroken stretch of indices.
        if (open != nullptr &&
            open->firstIndex + static_cast<uint32_t>(open->indexCount) == run.firstIndex) {
            open->indexCount += static_cast<GLsizei>(run.indexCount);
            continue;
        }
        open = NewDraw(object, mesh, gpu, texture, item, false, false);
        // The remaining runs would fail for the same reason, so there is no use in trying them.
        if (open == nullptr) return;
        open->world = world;
        open->mirrored = mirrored;
        open->firstIndex = run.firstIndex;
        open->indexCount = static_cast<GLsizei>(run.indexCount);
    }
}

// Records a group as one instanced draw per mesh, or two if some members are mirrored. Whole
// meshes are drawn here, without the test of single runs. Skinned objects do not come this way, as
// LookOf gives them 0.
void Renderer::RecordInstanced(const State& state, const DrawList& list, const Group& group,
                               const DrawItem& item) {
    const auto& objects = state.objects.All();
    const Object& object = objects[item.id];
    const Model& model = *object.model;
    const GpuModel& gpu = RecordModel(object);
    for (size_t i = 0; i < model.meshes.size() && i < gpu.meshes.size(); ++i) {
        // Mirrored members turn their faces the other way: they are drawn apart, after the rest.
        std::vector<float>& unmirrored = scene_.instanceMatrices;
        // Offsets into the shared instance buffer are counted in floats, 16 per matrix. With five
        // members, two of them mirrored, in an empty buffer, first is 0, split is 48 and the end
        // is 80: three instances from byte 0 and two from byte 192.
        const size_t first = unmirrored.size();
        mirroredInstances_.clear();
        for (size_t m = 0; m < group.count; ++m) {
            const Object& member = objects[list.items[list.members[group.first + m]].id];
            // The pose is evaluated anew for each member, since members may stand at different
            // frames and share one pose buffer. Equal looks mean the same vertex arrays, so mesh i
            // exists in each member.
            const Mat4 placed =
                MeshPlacement(PoseOf(member), member.model->meshes[i].node, ObjectWorld(member));
            std::vector<float>& into = Mirrors(placed) ? mirroredInstances_ : unmirrored;
            into.insert(into.end(), placed.m.begin(), placed.m.end());
        }
        const size_t split = unmirrored.size();
        unmirrored.insert(unmirrored.end(), mirroredInstances_.begin(), mirroredInstances_.end());
        const GLuint texture = TextureOf(state, object, gpu, model.meshes[i]);
        for (const auto& [begin, end, mirrored] :
             {std::tuple{first, split, false}, std::tuple{split, unmirrored.size(), true}}) {
            if (begin == end) continue;
            MeshDraw* draw =
                NewDraw(object, model.meshes[i], gpu.meshes[i], texture, item, false, true);
            // The second stretch would be refused for the same reason. The matrices already
            // appended stay in the buffer, and no draw refers to them.
            if (draw == nullptr) break;
            draw->instances = static_cast<GLsizei>((end - begin) / 16);
            draw->instanceOffset = begin * sizeof(float);
            draw->mirrored = mirrored;
        }
    }
}

GLuint Renderer::TextureOf(const State& state, const Object& object, const GpuModel& gpu,
                           const Mesh& mesh) {
    // The object's own picture goes before the material's. If it cannot be had, the material's is
    // used, and 0 means that the mesh is drawn without a picture.
    if (object.textureImage != 0)
        if (const GLuint texture = images_.Get(state, object.textureImage); texture != 0)
            return texture;
    const int texture = mesh.material.texture;
    return texture >= 0 && static_cast<size_t>(texture) < gpu.textures.size()
               ? gpu.textures[texture]
               : 0;
}

// Hashes all that the members of an instanced draw must have in common. Position, angle, scale and
// frame are left out, because each instance brings its own matrix. A new property that NewDraw
// copies from the object belongs in here too, or unlike objects would be drawn alike.
uint64_t Renderer::LookOf(const State& state, const Object& object, DrawKind kind) {
    const GpuModel& gpu = models_.Get(object.model);
    uint64_t hash = kHashStart;
    const auto mix = [&hash](const void* data, size_t bytes) {
        hash = HashBytes(data, bytes, hash);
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
    // The flags are copied into an array of int so that no padding bytes, whose content is
    // undefined, get into the hash.
    const int looks[] = {object.cull ? 1 : 0,         object.lit ? 1 : 0,    object.ghost ? 1 : 0,
                         object.textureMode,          object.textureMipMode, CutsOut(kind) ? 1 : 0,
                         Blends(kind, object) ? 1 : 0};
    mix(looks, sizeof looks);
    mix(&object.alphaFactor, sizeof object.alphaFactor);
    // 0 is reserved for "never group", so a hash that happens to be 0 is moved to 1.
    return hash == 0 ? 1 : hash;
}

// Collects items of equal look into groups, each at the place of its first item. Looks A, B, A
// become the groups A A and B when any order will do, and three groups of one otherwise.
void Renderer::GroupItems(DrawList& list, bool anyOrder) {
    std::vector<DrawItem>& items = list.items;
    list.groups.clear();
    list.members.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        // Such an item was already taken into an earlier group. The flag is not reset here;
        // CollectItems makes new items each time.
        if (items[i].grouped) continue;
        Group group{list.members.size(), 1};
        list.members.push_back(static_cast<uint32_t>(i));
        for (size_t j = i + 1; j < items.size() && items[i].look != 0; ++j) {
            if (items[j].grouped) continue;
            if (items[j].look == items[i].look) {
                items[j].grouped = true;
                list.members.push_back(static_cast<uint32_t>(j));
                ++group.count;
            } else if (!anyOrder) {
                // A translucent item must not be drawn ahead of a different one lying between, so
                // the group ends at the first other look.
                break;
            }
        }
        list.groups.push_back(group);
    }
}

void Renderer::RecordParticles(const State& state) {
    // The first two rows of the camera's turn are its right and up directions in the world.
    // Squares spanned by them face the camera from wherever it looks.
    const Mat4 turn = RotationXYZ(state.camera.angle);
    const Vec3 right{turn.m[0], turn.m[1], turn.m[2]};
    const Vec3 up{turn.m[4], turn.m[5], turn.m[6]};
    const float half = kParticleSize / 2;
    // Room for every pool at once, so a growing fountain does not reallocate.
    size_t pools = 0;
    for (const Emitter& emitter : state.emitters.All())
        if (emitter.exists) pools += emitter.particles.size();
    // Each particle takes two triangles of three vertices, with five floats per vertex (position
    // and picture coordinates), so 30 floats. Dead particles are counted too, which makes this an
    // upper bound.
    particleVertices_.reserve(pools * 6 * 5);
    for (const Emitter& emitter : state.emitters.All()) {
        if (!emitter.exists) continue;
        // Draw ranges are counted in vertices, hence the division by the five floats of each.
        const auto first = static_cast<GLint>(particleVertices_.size() / 5);
        for (const Emitter::Particle& p : emitter.particles) {
            if (!p.alive) continue;
            const auto corner = [&](float sx, float sy, float u, float v) {
                const Vec3& c = p.position;
                particleVertices_.insert(particleVertices_.end(),
                                         {c.x + (right.x * sx + up.x * sy) * half,
                                          c.y + (right.y * sx + up.y * sy) * half,
                                          c.z + (right.z * sx + up.z * sy) * half, u, v});
            };
            // The two triangles share the diagonal from top left to bottom right. The first corner
            // lies 1.5 units left and 1.5 up from the centre, and v runs downwards from 0 at the
            // top.
            corner(-1, 1, 0, 0);
            corner(1, 1, 1, 0);
            corner(1, -1, 1, 1);
            corner(-1, 1, 0, 0);
            corner(1, -1, 1, 1);
            corner(-1, -1, 0, 1);
        }
        const auto count = static_cast<GLsizei>(particleVertices_.size() / 5) - first;
        // An emitter without live particles gets no draw.
        if (count > 0)
            scene_.particles.push_back(
                ParticleDraw{images_.Get(state, emitter.image), first, count});
    }
}

// Fills a stream buffer afresh with `data`: a new store each time, so that the draws of an
// earlier record still reading the old one need not finish first.
void Renderer::FillStream(GLuint buffer, size_t& capacity, const std::vector<float>& data) {
    if (data.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const size_t bytes = data.size() * sizeof(float);
    // The store never shrinks. After a smaller record its end is undefined, which does no harm
    // because the draws stay within what was filled.
    capacity = std::max(capacity, bytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

// Runs once at the end of recording, when the vectors are complete. The same record can then be
// replayed repeatedly without another upload.
void Renderer::UploadSceneBuffers() {
    FillStream(instanceBuffer_, instanceCapacity_, scene_.instanceMatrices);
    FillStream(particleBuffer_, particleCapacity_, particleVertices_);
}

void Renderer::Replay3D(bool depthCleared, const Rect& shown) {
    const Rect& r = scene_.rect;
    // OpenGL counts y from the bottom, the rectangle from the top. With a height of 480, a view
    // from y 100 to 300 starts at 180 and is 200 high.
    glViewport(r.x1, height_ - r.y2, r.x2 - r.x1, r.y2 - r.y1);
    // glClear leaves the depth buffer alone while depth writes are off, so they are switched on
    // before the clear below.
    glDepthMask(GL_TRUE);
    // Pixels outside the part shown cost nothing: llvmpipe leaves out the tiles and triangles
    // the scissor excludes. A clear of the whole picture is a fast one, a scissored clear is
    // drawn pixel by pixel, so the depth is cleared with the colour when the view is whole.
    if (shown.x1 > 0 || shown.y1 > 0 || shown.x2 < width_ || shown.y2 < height_) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(shown.x1, height_ - shown.y2, shown.x2 - shown.x1, shown.y2 - shown.y1);
    }
    if (!depthCleared) glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // The new number makes UseProgram send the view and the lights to each program again.
    ++replays_;
    mesh_ = nullptr;  // the 2D pass used a program of its own
    // The 2D pass may have changed the state that this remembers, so what the last replay left in
    // it no longer counts.
    last_ = MeshState{};
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (size_t i = 0; i < scene_.draws.size(); ++i) {
        // From here on depth is still tested but not written, so translucent objects do not hide
        // each other. If there are none, the index is never reached, and ReplayParticles switches
        // the writes off itself.
        if (i == scene_.firstTranslucent) glDepthMask(GL_FALSE);
        ReplayDraw(scene_.draws[i]);
    }
    ReplayParticles();
    // The rest puts the state back for the 2D operations that follow: no blending, culling, depth
    // test or scissor, and a viewport of the full screen.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width_, height_);
}

// Compares each setting with the one last made and calls OpenGL only on a change. That works as
// long as whatever changes these settings during a replay also keeps last_ up to date.
void Renderer::ApplyDrawState(const MeshDraw& draw) {
    SetCapability(GL_BLEND, draw.blend, last_.blend);
    SetCapability(GL_CULL_FACE, draw.cull, last_.cull);
    // Front faces wind clockwise. A mirroring placement reverses that on the screen, so the rule
    // is reversed with it; otherwise culling would remove the wrong side.
    if (const int mirrored = draw.mirrored ? 1 : 0; mirrored != last_.mirrored) {
        last_.mirrored = mirrored;
        glFrontFace(mirrored != 0 ? GL_CCW : GL_CW);
    }
    if (const int ghost = draw.ghost ? 1 : 0; ghost != last_.ghost) {
        last_.ghost = ghost;
        // A ghost adds its light to what is behind it. With alpha 0.5, a value of 0.4 over 0.6
        // gives 0.2 + 0.6 = 0.8, where ordinary blending gives 0.2 + 0.3 = 0.5.
        glBlendFunc(GL_SRC_ALPHA, ghost != 0 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
    if (draw.sampler != last_.sampler) {
        last_.sampler = draw.sampler;
        glBindSampler(0, draw.sampler);
    }
}

// Uniforms keep their values in the program object, so the last ones sent are remembered per
// program and stay valid across replays. UseProgram must have run first, as it sets mesh_ and
// makes that program current.
void Renderer::ApplyMaterial(const MeshDraw& draw) {
    MeshProgram& program = *mesh_;
    if (draw.alphaFactor != program.alphaFactor) {
        program.alphaFactor = draw.alphaFactor;
        glUniform1f(program.at.alphaFactor, draw.alphaFactor);
    }
    if (draw.diffuse != program.diffuse) {
        program.diffuse = draw.diffuse;
        glUniform4fv(program.at.diffuse, 1, draw.diffuse.data());
    }
    if (draw.emissive != program.emissive) {
        program.emissive = draw.emissive;
        glUniform3fv(program.at.emissive, 1, draw.emissive.data());
    }
}

void Renderer::BindTexture(GLuint texture) {
    if (texture != last_.texture) {
        last_.texture = texture;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

void Renderer::ReplayDraw(const MeshDraw& draw) {
    // Program before material, as the uniforms go to the current program; the vertex array before
    // the instance attributes, as these are stored in it.
    ApplyDrawState(draw);
    UseProgram(draw.program);
    ApplyMaterial(draw);
    BindTexture(draw.texture);
    glBindVertexArray(draw.vertexArray);
    if (draw.instances > 0) {
        // glVertexAttribPointer takes the buffer bound at this moment, so the instance buffer is
        // bound before the loop.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // A matrix attribute occupies four consecutive locations of four floats each. They are set
        // for each draw because its matrices start at an offset of their own.
        for (GLuint column = 0; column < 4; ++column) {
            const GLuint location = shaders::kWorldAt + column;
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(
                location, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                reinterpret_cast<const void*>(draw.instanceOffset + column * 4 * sizeof(float)));
            // A divisor of 1 moves on to the next matrix once per instance instead of once per
            // vertex.
            glVertexAttribDivisor(location, 1);
        }
        glDrawElementsInstanced(GL_TRIANGLES, draw.indexCount, GL_UNSIGNED_INT, nullptr,
                                draw.instances);
        return;
    }
    // The part's bone matrices lie one after another in scene_.bones, so a single call sends the
    // whole palette.
    if (draw.boneCount > 0)
        glUniformMatrix4fv(mesh_->at.bones, static_cast<GLsizei>(draw.boneCount), GL_FALSE,
                           &scene_.bones[draw.bones]);
    glUniformMatrix4fv(mesh_->at.world, 1, GL_FALSE, &scene_.matrices[draw.world]);
    // The offset is in bytes: a draw starting at index 300 begins at byte 1200.
    glDrawElements(GL_TRIANGLES, draw.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(draw.firstIndex * sizeof(uint32_t)));
}

void Renderer::ReplayParticles() {
    if (scene_.particles.empty()) return;
    // Glowing particles add their light and leave the depth buffer alone.
    particleProgram_.Use();
    // The particle program is current now, so a mesh drawn after this has to switch programs
    // again.
    mesh_ = nullptr;
    glUniformMatrix4fv(particle_.viewProjection, 1, GL_FALSE, scene_.viewProjection.m.data());
    glUniform1i(particle_.texture, 0);
    glBindVertexArray(particleArray_);
    // Sampler 4 is wrap mode 2 without mipmaps, by the numbering in NewDraw.
    glBindSampler(0, samplers_[4]);
    SetCapability(GL_CULL_FACE, false, last_.cull);
    glDepthMask(GL_FALSE);
    SetCapability(GL_BLEND, true, last_.blend);
    // Adding gives the same sum in whatever order the particles come, so they need no sorting. The
    // depth test is still on, so solid objects in front cover them.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glActiveTexture(GL_TEXTURE0);
    for (const ParticleDraw& draw : scene_.particles) {
        // A picture that could not be had is 0, and its particles are drawn without one.
        glUniform1i(particle_.textured, draw.texture != 0 ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, draw.texture);
        glDrawArrays(GL_TRIANGLES, draw.first, draw.count);
    }
}

}  // namespace engine
