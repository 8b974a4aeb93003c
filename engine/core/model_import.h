// The .x reader itself: Assimp turned into the engine's model data. It runs the library in the
// calling process, so only the model worker (and measurements of it) call it; the game loads
// models through LoadModelFile, which keeps the library out of its own process.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/state.h"

namespace engine {

// A model before its pictures are loaded: a material's `texture` indexes `textureNames`, the
// pictures' file names as the model writes them, relative to the model's folder.
struct ImportedModel {
    Model model;
    std::vector<std::string> textureNames;
};

// Parses an X file; nullopt when the library rejects it.
std::optional<ImportedModel> ImportModelFile(const std::string& path);

}  // namespace engine
