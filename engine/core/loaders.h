// File loaders: models through Assimp, pictures through stb_image. Each returns false on a
// missing or undecodable file and leaves its output empty; nothing is printed.
#pragma once

#include <memory>
#include <string>

#include "core/state.h"

namespace engine {
// Reads an X model with its meshes, materials, textures, node tree and animation.
std::shared_ptr<Model> LoadModelFile(const std::string& path);
// Reads a picture as RGBA.
bool LoadPictureFile(const std::string& path, Pixels& out);
// Makes every pixel of the colour key transparent.
void ApplyColorKey(Pixels& pixels, const std::array<uint8_t, 3>& key);
}  // namespace engine
