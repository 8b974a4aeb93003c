// 3D objects: models, primitives, placement, looks and animation. Angles are degrees; positions
// world units; scales percent. Operations on a missing object set the error slot and do nothing.
#pragma once

// Loads an X model into object `id` (replacing what is there); it is shown at the origin.
void LoadObject(const char* path, int id);
// Non-zero when object `id` exists.
int IsObjectLoaded(int id);
void DeleteObject(int id);
// Primitives, centred on the origin: a box of the given sides, a sphere and a cylinder of the
// given diameter (the cylinder as tall as wide), a plane of width x height facing -z. The
// sphere's picture has its top row at the -y pole, so that a sky sphere turned (90, 0, 0)
// shows the picture's top overhead.
void MakeObjectBox(int id, float width, float height, float depth);
void MakeObjectSphere(int id, float size);
void MakeObjectCylinder(int id, float size);
void MakeObjectPlane(int id, float width, float height);
// Object `id` shows the model of `source` with its own placement and looks.
void InstanceObject(int id, int source);

void PositionObject(int id, float x, float y, float z);
// Sets all three angles; the object turns about X, then Y, then Z.
void RotateObject(int id, float x, float y, float z);
void RotateObjectX(int id, float angle);
void RotateObjectY(int id, float angle);
void RotateObjectZ(int id, float angle);
float GetObjectPositionX(int id);
float GetObjectPositionY(int id);
float GetObjectPositionZ(int id);
float GetObjectAngleX(int id);
float GetObjectAngleY(int id);
float GetObjectAngleZ(int id);
void ScaleObject(int id, float x, float y, float z);
void ShowObject(int id);
void HideObject(int id);
// Non-zero for an existing, shown object.
int IsObjectVisible(int id);

// Transparency mode: 0 opaque, 1 blended with its alpha (the colour key cut out).
void SetObjectTransparency(int id, int mode);
// Overall opacity in percent.
void SetObjectAlphaFactor(int id, float percent);
// Emissive colour (MakeRgb).
void SetObjectEmissive(int id, unsigned int color);
// Colours the whole object (MakeRgb), replacing its materials' diffuse colour.
void ColorObject(int id, unsigned int color);
// Textures the object with image `image`.
void TextureObject(int id, int image);
// Texture addressing: mode 0 wrap, 1 mirror, 2 clamp; `mipmap` 0 without filtering changes.
void SetObjectTextureMode(int id, int mode, int mipmap);
// Back-face culling on (1) or off (0).
void SetObjectCull(int id, int on);
// Lighting on (1) or off (0): unlit objects show their full colour.
void SetObjectLight(int id, int on);
void DisableObjectShadow(int id);
// Ends ghost (additive) drawing; objects start without it.
void DisableObjectGhost(int id);

// Animation: frames are animation ticks of the model; SetObjectSpeed is in percent, an
// animation advancing speed/100 frames per Sync.
void PlayObject(int id);                                 // the whole animation once
void PlayObjectFrames(int id, float first, float last);  // first to last once, then stops
void LoopObject(int id);                                 // the whole animation, looped
void LoopObjectFrames(int id, float first, float last);  // first to last, looped
void StopObject(int id);                                 // stays on the current frame
void SetObjectFrame(int id, float frame);                // jumps to the frame
float GetObjectFrame(int id);
void SetObjectSpeed(int id, float percent);
int IsObjectPlaying(int id);
// The model's animation length in frames; 0 without animation.
int GetObjectFrameCount(int id);
