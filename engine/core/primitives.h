// Meshes of the primitive objects, made the way the engine makes them: centred on the origin.
// Every triangle turns clockwise seen from outside, as the left-handed world's front faces do
// (and as .x models come from the importer), and its normals point out of that side.
#pragma once

#include <memory>

#include "core/state.h"

namespace engine {
std::shared_ptr<Model> MakeBoxModel(float width, float height, float depth);
std::shared_ptr<Model> MakeSphereModel(float diameter, int rings, int segments);
// A cylinder along y, as tall as it is wide.
std::shared_ptr<Model> MakeCylinderModel(float size, int segments);
// A plane in x-y facing -z.
std::shared_ptr<Model> MakePlaneModel(float width, float height);
}  // namespace engine
