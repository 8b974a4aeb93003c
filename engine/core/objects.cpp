// 3D objects: loading, primitives, placement, looks and animation control.
#include "engine/objects.h"

#include "core/errors.h"
#include "core/loaders.h"
#include "core/primitives.h"
#include "core/state.h"
#include "engine/files.h"

namespace engine {
namespace {

// The existing object `id`; a missing one sets the error slot.
Object* FindObject(int id) {
    // Most commands below go through here and do nothing more when it returns null.
    Object* object = GetState().objects.Find(id);
    if (object == nullptr) SetError(kErrorBadId);
    return object;
}

// Puts a fresh object with `model` into slot `id`.
void PlaceModel(int id, std::shared_ptr<Model> model, int instanceOf = 0) {
    // The slot is reset to defaults first, so placement, looks and animation of an earlier object
    // in it do not carry over. A null slot or id 0 sets the error and leaves the slot as it was.
    Object* object = GetState().objects.Make(id);
    if (object == nullptr || id == 0) return SetError(kErrorBadId);
    *object = Object{};
    object->exists = true;
    object->model = std::move(model);
    object->instanceOf = instanceOf;
}

// The frame count serves as the end frame; an object without a model gets 0.
float WholeAnimationEnd(const Object& object) {
    return object.model != nullptr ? object.model->frameCount : 0.0f;
}

// Always rewinds to `first`, also when the object is already playing. The range is stored as
// given, without clamping it to the model's frame count; the speed is left alone.
void StartPlaying(Object& object, float first, float last, PlayMode mode) {
    object.playStart = first;
    object.playEnd = last;
    object.frame = first;
    object.play = mode;
}

}  // namespace
}  // namespace engine

using engine::FindObject;
using engine::Object;

void LoadObject(const char* path, int id) {
    // The id is checked before the file is loaded, so a bad one costs no load.
    if (engine::GetState().objects.Make(id) == nullptr || id == 0)
        return engine::SetError(engine::kErrorBadId);
    auto model = engine::LoadModelFile(engine::HostPath(path));
    // PlaceModel has not run yet, so a failed load leaves an object already in the slot unchanged.
    if (model == nullptr) return engine::SetError(engine::kErrorLoadFailed);
    engine::PlaceModel(id, std::move(model));
}

// Asks the table directly instead of through FindObject, so a missing object is a plain 0 and not
// an error.
int IsObjectLoaded(int id) {
    return engine::GetState().objects.Find(id) != nullptr ? 1 : 0;
}

// Resets the slot and drops its share of the model. Instances hold their own shared pointer, so
// they keep the model after their source is deleted.
void DeleteObject(int id) {
    if (Object* object = FindObject(id)) *object = Object{};
}

// The primitives build their model first and leave the id check to PlaceModel.
void MakeObjectBox(int id, float width, float height, float depth) {
    engine::PlaceModel(id, engine::MakeBoxModel(width, height, depth));
}

void MakeObjectSphere(int id, float size) {
    engine::PlaceModel(id, engine::MakeSphereModel(size, 24, 32));
}

void MakeObjectCylinder(int id, float size) {
    engine::PlaceModel(id, engine::MakeCylinderModel(size, 24));
}

void MakeObjectPlane(int id, float width, float height) {
    engine::PlaceModel(id, engine::MakePlaneModel(width, height));
}

void InstanceObject(int id, int source) {
    const Object* original = FindObject(source);
    if (original == nullptr) return;
    // A copy is needed because PlaceModel resets the target slot: with `id` equal to `source` it
    // would wipe the original before its looks were read. The model itself is shared, not
    // duplicated.
    const Object copy = *original;
    engine::PlaceModel(id, copy.model, source);
    // PlaceModel returns no result, so the slot is looked up again before the looks are filled in.
    if (Object* instance = engine::GetState().objects.Find(id)) {
        // An instance starts with its source's looks; placement and animation are its own.
        instance->transparency = copy.transparency;
        instance->alphaFactor = copy.alphaFactor;
        instance->emissive = copy.emissive;
        instance->colored = copy.colored;
        instance->color = copy.color;
        instance->textureImage = copy.textureImage;
        instance->textureMode = copy.textureMode;
        instance->cull = copy.cull;
        instance->lit = copy.lit;
    }
}

void PositionObject(int id, float x, float y, float z) {
    if (Object* object = FindObject(id)) object->position = engine::Vec3{x, y, z};
}

// Sets the angles outright and does not add to them: two calls with y = 30 leave y at 30. The
// single-axis forms below replace one angle and keep the other two.
void RotateObject(int id, float x, float y, float z) {
    if (Object* object = FindObject(id)) object->angle = engine::Vec3{x, y, z};
}

void RotateObjectX(int id, float angle) {
    if (Object* object = FindObject(id)) object->angle.x = angle;
}

void RotateObjectY(int id, float angle) {
    if (Object* object = FindObject(id)) object->angle.y = angle;
}

void RotateObjectZ(int id, float angle) {
    if (Object* object = FindObject(id)) object->angle.z = angle;
}

// This and the getters below return 0 for a missing object, which is also a valid value; only the
// error slot tells the two apart.
float GetObjectPositionX(int id) {
    const Object* object = FindObject(id);
    return object != nullptr ? object->position.x : 0.0f;
}

float GetObjectPositionY(int id) {
    const Object* object = FindObject(id);
    return object != nullptr ? object->position.y : 0.0f;
}

float GetObjectPositionZ(int id) {
    const Object* object = FindObject(id);
    return object != nullptr ? object->position.z : 0.0f;
}

float GetObjectAngleX(int id) {
    const Object* object = FindObject(id);
    return object != nullptr ? object->angle.x : 0.0f;
}

float GetObjectAngleY(int id) {
    const Object* object = FindObject(id);
    return object != nullptr ? object->angle.y : 0.0f;
}

float GetObjectAngleZ(int id) {
    const Object* object = FindObject(id);
    return object != nullptr ? object->angle.z : 0.0f;
}

void ScaleObject(int id, float x, float y, float z) {
    if (Object* object = FindObject(id)) object->scale = engine::Vec3{x, y, z};
}

void ShowObject(int id) {
    if (Object* object = FindObject(id)) object->visible = true;
}

void HideObject(int id) {
    if (Object* object = FindObject(id)) object->visible = false;
}

// A missing object counts as not visible and, unlike in the getters above, sets no error here.
int IsObjectVisible(int id) {
    const Object* object = engine::GetState().objects.Find(id);
    return object != nullptr && object->visible ? 1 : 0;
}

void SetObjectTransparency(int id, int mode) {
    if (Object* object = FindObject(id)) object->transparency = mode;
}

void SetObjectAlphaFactor(int id, float percent) {
    if (Object* object = FindObject(id)) object->alphaFactor = percent;
}

void SetObjectEmissive(int id, unsigned int color) {
    if (Object* object = FindObject(id)) object->emissive = engine::UnpackRgb(color);
}

// The flag records that a color was set, so that black can be told from no color; InstanceObject
// copies both together.
void ColorObject(int id, unsigned int color) {
    if (Object* object = FindObject(id)) {
        object->colored = true;
        object->color = engine::UnpackRgb(color);
    }
}

// Stores only the image number, without checking here that such an image exists.
void TextureObject(int id, int image) {
    if (Object* object = FindObject(id)) object->textureImage = image;
}

void SetObjectTextureMode(int id, int mode, int mipmap) {
    if (Object* object = FindObject(id)) {
        object->textureMode = mode;
        object->textureMipMode = mipmap;
    }
}

// Any nonzero value turns it on, negative ones included; SetObjectLight reads its argument the
// same way.
void SetObjectCull(int id, int on) {
    if (Object* object = FindObject(id)) object->cull = on != 0;
}

void SetObjectLight(int id, int on) {
    if (Object* object = FindObject(id)) object->lit = on != 0;
}

void DisableObjectShadow(int id) {
    if (Object* object = FindObject(id)) object->shadow = false;
}

void DisableObjectGhost(int id) {
    if (Object* object = FindObject(id)) object->ghost = false;
}

// Plays from frame 0 to the model's frame count; without a model the range is 0 to 0.
void PlayObject(int id) {
    if (Object* object = FindObject(id))
        engine::StartPlaying(*object, 0, engine::WholeAnimationEnd(*object),
                             engine::PlayMode::kOnce);
}

void PlayObjectFrames(int id, float first, float last) {
    if (Object* object = FindObject(id))
        engine::StartPlaying(*object, first, last, engine::PlayMode::kOnce);
}

// Takes the same range as PlayObject and differs only in the mode.
void LoopObject(int id) {
    if (Object* object = FindObject(id))
        engine::StartPlaying(*object, 0, engine::WholeAnimationEnd(*object),
                             engine::PlayMode::kLoop);
}

void LoopObjectFrames(int id, float first, float last) {
    if (Object* object = FindObject(id))
        engine::StartPlaying(*object, first, last, engine::PlayMode::kLoop);
}

// Changes only the mode: the frame and range stay, so GetObjectFrame still gives the frame it
// stopped on. Playing again starts from the first frame of the new range.
void StopObject(int id) {
    if (Object* object = FindObject(id)) object->play = engine::PlayMode::kStopped;
}

// Leaves the mode and range alone, so a playing object stays in play from the new frame.
void SetObjectFrame(int id, float frame) {
    if (Object* object = FindObject(id)) object->frame = frame;
}

float GetObjectFrame(int id) {
    const Object* object = FindObject(id);
    return object != nullptr ? object->frame : 0.0f;
}

// Outlasts a new Play or Loop call, which does not touch it, but not a new model in the slot.
void SetObjectSpeed(int id, float percent) {
    if (Object* object = FindObject(id)) object->speed = percent;
}

// Unlike IsObjectLoaded, a missing object sets the error slot as well as giving 0.
int IsObjectPlaying(int id) {
    const Object* object = FindObject(id);
    return object != nullptr && object->play != engine::PlayMode::kStopped ? 1 : 0;
}

// The cast drops any fraction, so a frame count of 29.5 is reported as 29.
int GetObjectFrameCount(int id) {
    const Object* object = FindObject(id);
    return object != nullptr ? static_cast<int>(engine::WholeAnimationEnd(*object)) : 0;
}
