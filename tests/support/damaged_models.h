// Damaged copies of a good text X model, each a fault that once took the model library down (a
// crash, an abort, a runaway allocation), and a working folder that mirrors the build folder's
// media with some files swapped for damaged ones.
#pragma once

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/files.h"

namespace testing_support {

struct ModelDamage {
    const char* name;
    std::string (*apply)(const std::string& model);
    bool killsTheLibrary;  // in the library's own process, for the generated effect model e1.x
};

inline std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The first mesh's vertex count: the number after "Mesh <name> {".
inline std::string WithVertexCount(const std::string& model, const std::string& count) {
    const size_t mesh = model.find("Mesh ");
    const size_t open = model.find('{', mesh);
    const size_t first = model.find_first_of("0123456789", open);
    const size_t end = model.find(';', first);
    if (mesh == std::string::npos || end == std::string::npos) return model;
    return model.substr(0, first) + count + model.substr(end);
}

// A face of 0 indices in a mesh of triangles, on which the library's triangulation asserts. The
// generated models write quads, so each quad "4;a,b,c,d;" of the face lists is cut to the
// triangle "3;a,b,c;" first; then the first face of the first mesh lists no indices.
inline std::string WithEmptyFace(const std::string& model) {
    static const std::regex quad("^4;([0-9]+,[0-9]+,[0-9]+),[0-9]+;", std::regex::multiline);
    std::string damaged = std::regex_replace(model, quad, "3;$1;");
    const size_t vertices = damaged.find(";;", damaged.find("Mesh "));
    if (vertices == std::string::npos) return model;
    const size_t faceCount = damaged.find(';', vertices + 2);
    const size_t face = damaged.find("3;", faceCount + 1);
    const size_t end = damaged.find(';', damaged.find(';', face) + 1);
    if (end == std::string::npos) return model;
    return damaged.replace(face, end + 1 - face, "0;");
}

inline const std::vector<ModelDamage>& ModelDamages() {
    static const std::vector<ModelDamage> damages = {
        {"renamed template",
         [](const std::string& m) { return ReplaceFirst(m, "Material {", "Mbterial {"); }, true},
        {"face of 0 indices", WithEmptyFace, true},
        // Without a memory cap the library takes gigabytes before it gives up.
        {"absurd vertex count",
         [](const std::string& m) { return WithVertexCount(m, "999999999"); }, false},
        {"truncated", [](const std::string& m) { return m.substr(0, m.size() / 2); }, false},
        {"random bytes",
         [](const std::string& m) {
             const auto noise = RandomBytes(m.size(), 7);
             return std::string(noise.begin(), noise.end());
         },
         false},
    };
    return damages;
}

inline const ModelDamage& ModelDamageNamed(const std::string& name) {
    for (const ModelDamage& damage : ModelDamages())
        if (name == damage.name) return damage;
    return ModelDamages().front();
}

inline std::string ReadText(const std::filesystem::path& path) {
    const auto bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A model that takes the library long: `vertices` vertices spread in turn over the corners of one
// triangle (`places` of them, 1 to 3: 1 puts all at the origin), each with a texture coordinate
// of its own, and a triangle for every three. Joining identical vertices compares every pair at
// one place, so the parse grows with the square of the vertices per place.
inline std::string SlowModel(int vertices, int places) {
    static const char* const corners[] = {"0;0;0;", "1;0;0;", "0;1;0;"};
    const auto end = [](int i, int count) { return i + 1 < count ? ",\n" : ";\n"; };
    std::string x = "xof 0303txt 0032\nFrame Slow {\n Mesh Slow_mesh {\n";
    x += std::to_string(vertices) + ";\n";
    for (int i = 0; i < vertices; ++i)
        x += corners[i % places] + std::string(end(i, vertices));
    const int triangles = vertices / 3;
    x += std::to_string(triangles) + ";\n";
    for (int i = 0; i < triangles; ++i)
        x += "3;" + std::to_string(3 * i) + "," + std::to_string(3 * i + 1) + "," +
             std::to_string(3 * i + 2) + ";" + end(i, triangles);
    x += "MeshTextureCoords {\n" + std::to_string(vertices) + ";\n";
    for (int i = 0; i < vertices; ++i)
        x += std::to_string(i) + ";" + std::to_string(i % 7) + ";" + end(i, vertices);
    return x + "}\n }\n}\n";
}

// Fills `to` with links to every file under `from`, folder by folder.
inline void MirrorFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(entry.path(), target);
    }
}

// Puts a damaged copy of the file in place of the link to it.
inline void DamageMirroredModel(const std::filesystem::path& path, const ModelDamage& damage) {
    const std::string good = ReadText(path);
    std::filesystem::remove(path);
    WriteText(path, damage.apply(good));
}

}  // namespace testing_support
