/*
 * Edits the lights and the ambient light held in the shared engine state. Calls that take an id
 * look the light up there first and set kErrorBadId when none is found.
 */
#include "engine/lights.h"

#include "core/errors.h"
#include "core/state.h"

void SetPointLight(int id, float x, float y, float z) {
    engine::Light* light = engine::GetState().lights.Find(id);
    if (light == nullptr) return engine::SetError(engine::kErrorBadId);
    // Turns the light into a point light as well as moving it; PositionLight leaves its kind
    // alone.
    light->point = true;
    light->position = engine::Vec3{x, y, z};
}

void SetAmbientLight(int percent) {
    engine::GetState().ambientLevel = percent;
}

void SetAmbientLightColor(unsigned int color) {
    engine::GetState().ambientColor = engine::UnpackRgb(color);
}

void MakeLight(int id) {
    engine::Light* light = engine::GetState().lights.Make(id);
    if (light == nullptr || id == 0) return engine::SetError(engine::kErrorBadId);
    *light = engine::Light{};
    // Set after the reset, which drops what an earlier light of this id held.
    light->exists = true;
    light->point = true;
}

void PositionLight(int id, float x, float y, float z) {
    engine::Light* light = engine::GetState().lights.Find(id);
    if (light == nullptr) return engine::SetError(engine::kErrorBadId);
    light->position = engine::Vec3{x, y, z};
}

void DeleteLight(int id) {
    engine::Light* light = engine::GetState().lights.Find(id);
    // Light 0 always stays.
    if (light == nullptr || id == 0) return engine::SetError(engine::kErrorBadId);
    *light = engine::Light{};
}
