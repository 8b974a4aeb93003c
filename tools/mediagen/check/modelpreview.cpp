// A development aid: renders models of the media set the way the game turns and views them
// (load-time turn, follow camera behind and above, D3D-style culling of counter-clockwise
// faces) into one PNG, to look at poses, orientation and colours without the engine.
// Usage: modelpreview <folder holding media/> <output.png> [part of a model path]
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <png.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator*(Vec a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero-length vector comes back unchanged instead of being divided by zero.
Vec Norm(Vec v) {
    const double l = std::sqrt(Dot(v, v));
    return l > 0 ? v * (1 / l) : v;
}

// The game's object turn, rotation about X, then Y, then Z in degrees (v * Rx * Ry * Rz).
Vec Turn(Vec v, Vec angles) {
    // The default turn (90, 180, 0) takes (1, 2, 3) to (1, -3, 2) about X and then to (-1, -3, -2)
    // about Y. Each step works on the result of the last, so their order matters.
    const double ax = angles.x * M_PI / 180, ay = angles.y * M_PI / 180, az = angles.z * M_PI / 180;
    Vec a{v.x, v.y * std::cos(ax) - v.z * std::sin(ax), v.y * std::sin(ax) + v.z * std::cos(ax)};
    Vec b{a.x * std::cos(ay) + a.z * std::sin(ay), a.y, -a.x * std::sin(ay) + a.z * std::cos(ay)};
    return {b.x * std::cos(az) - b.y * std::sin(az), b.x * std::sin(az) + b.y * std::cos(az), b.z};
}

struct Shot {
    std::string path;
    double frame;
    Vec turn{90, 180, 0};
    Vec position;
    // The follow camera: 30 behind the actor at 51.5 above the floor (the actor's origin at
    // -21), pitched -60 from looking down, so it looks forward and 30 degrees down.
    Vec eye{0, -30, -30.5}, target{0, -30 + 8.66, -30.5 + 5}, up{0, 0, -1};
    double fov = 60;
};

// Both buffers run row by row from the top left: rgb holds three bytes a pixel, depth one distance
// along the view direction, smaller being nearer.
struct Image {
    int w, h;
    std::vector<unsigned char> rgb;
    std::vector<double> depth;
};

// The node's transform relative to its parent: from the first animation if a channel bears the
// node's name, else the static one. The frame is compared with the key times unscaled, so it
// counts in animation ticks.
aiMatrix4x4 NodeAt(const aiScene* s, const aiNode* node, double frame) {
    if (s->mNumAnimations == 0) return node->mTransformation;
    const aiAnimation* anim = s->mAnimations[0];
    for (unsigned c = 0; c < anim->mNumChannels; ++c) {
        const aiNodeAnim* ch = anim->mChannels[c];
        if (ch->mNodeName != node->mName) continue;
        // Takes the last key at or before the frame, without blending: with keys at 0, 10 and 20,
        // frame 14 gives the key at 10. A frame before the first key gives the first. Keys must be
        // in time order and n at least 1.
        auto pick = [frame](auto* keys, unsigned n) {
            unsigned best = 0;
            for (unsigned i = 0; i < n; ++i)
                if (keys[i].mTime <= frame + 1e-6) best = i;
            return keys[best].mValue;
        };
        const aiVector3D p = pick(ch->mPositionKeys, ch->mNumPositionKeys);
        const aiQuaternion q = pick(ch->mRotationKeys, ch->mNumRotationKeys);
        const aiVector3D sc = pick(ch->mScalingKeys, ch->mNumScalingKeys);
        return aiMatrix4x4(sc, q, p);
    }
    return node->mTransformation;
}

void Draw(Image& img, int ox, int oy, int size, const aiScene* s, const aiNode* node,
          aiMatrix4x4 parent, const Shot& shot) {
    // Assimp matrices act on column vectors, so the parent's goes on the left. The children below
    // receive m as their parent.
    const aiMatrix4x4 m = parent * NodeAt(s, node, shot.frame);
    // Forward, right and up of the camera. The default shot gives about (0, 0.87, 0.5), (1, 0, 0)
    // and (0, 0.5, -0.87). An up vector parallel to the view would make r and u zero and collapse
    // the picture to one point.
    const Vec f = Norm(shot.target - shot.eye);
    const Vec r = Norm(Cross(shot.up, f));
    const Vec u = Cross(f, r);
    // Pixels per unit of sideways offset at distance 1: a 200-pixel cell with fov 60 gives 100 /
    // tan(30) = 173.2, so a point 30 degrees off the axis lands on the cell's edge.
    const double scale = size / 2 / std::tan(shot.fov * M_PI / 360);
    const Vec light = Norm(Vec{-0.4, -0.5, -0.8});
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
        const aiMesh* mesh = s->mMeshes[node->mMeshes[i]];
        const aiMaterial* mat = s->mMaterials[mesh->mMaterialIndex];
        // Get leaves its argument alone when the material lacks the key, so these values are the
        // fallback: light grey without glow.
        aiColor4D diffuse(0.8f, 0.8f, 0.8f, 1), emissive(0, 0, 0, 0);
        mat->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
        mat->Get(AI_MATKEY_COLOR_EMISSIVE, emissive);
        std::vector<Vec> world(mesh->mNumVertices), screen(mesh->mNumVertices);
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            const aiVector3D p = m * mesh->mVertices[v];
            world[v] = Turn({p.x, p.y, p.z}, shot.turn) + shot.position;
            const Vec d = world[v] - shot.eye;
            const double z = Dot(d, f);
            // z can be zero or negative here, which makes x and y meaningless; the 0.1 test below
            // drops each triangle that uses such a vertex.
            screen[v] = {ox + size / 2 + Dot(d, r) / z * scale,
                         oy + size / 2 - Dot(d, u) / z * scale, z};
        }
        for (unsigned t = 0; t < mesh->mNumFaces; ++t) {
            const aiFace& face = mesh->mFaces[t];
            if (face.mNumIndices != 3) continue;
            const Vec a = screen[face.mIndices[0]], b = screen[face.mIndices[1]],
                      c = screen[face.mIndices[2]];
            // A triangle that reaches behind or too near the eye is dropped whole, not clipped.
            if (a.z <= 0.1 || b.z <= 0.1 || c.z <= 0.1) continue;
            // Screen y runs down here, so a clockwise (front) face has a positive area.
            const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            // Corners (0, 0), (10, 0), (0, 10) give 100, twice the triangle's area. Zero must go
            // too, since the weights below divide by area.
            if (area <= 0) continue;
            const Vec n = Norm(Cross(world[face.mIndices[1]] - world[face.mIndices[0]],
                                     world[face.mIndices[2]] - world[face.mIndices[0]]));
            const double lit = 0.35 + 0.65 * std::max(0.0, -Dot(n, light));
            // The box is cut to the cell, which keeps a large model out of its neighbours and the
            // writes inside the buffers.
            const int minX = std::max(ox, int(std::min({a.x, b.x, c.x})));
            const int maxX = std::min(ox + size - 1, int(std::max({a.x, b.x, c.x})) + 1);
            const int minY = std::max(oy, int(std::min({a.y, b.y, c.y})));
            const int maxY = std::min(oy + size - 1, int(std::max({a.y, b.y, c.y})) + 1);
            for (int y = minY; y <= maxY; ++y)
                for (int x = minX; x <= maxX; ++x) {
                    const double px = x + 0.5, py = y + 0.5;
                    // Each weight is the share of the triangle opposite its corner, and a negative
                    // one means the point lies outside. For corners (0, 0), (10, 0), (0, 10) the
                    // point (2.5, 2.5) gets 0.5, 0.25 and 0.25.
                    const double w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                    const double w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                    const double w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    const double z = w0 * a.z + w1 * b.z + w2 * c.z;
                    double& d = img.depth[size_t(y) * img.w + x];
                    if (z >= d) continue;
                    d = z;
                    unsigned char* p = &img.rgb[(size_t(y) * img.w + x) * 3];
                    // The glow is added after shading, so emissive parts stay bright on dark
                    // faces. The sum can pass 1, hence the cap at 255 before the cast.
                    p[0] = (unsigned char)std::min(255.0, 255 * (diffuse.r * lit + emissive.r));
                    p[1] = (unsigned char)std::min(255.0, 255 * (diffuse.g * lit + emissive.g));
                    p[2] = (unsigned char)std::min(255.0, 255 * (diffuse.b * lit + emissive.b));
                }
        }
    }
    for (unsigned c = 0; c < node->mNumChildren; ++c)
        Draw(img, ox, oy, size, s, node->mChildren[c], m, shot);
}

// Lists the picture's cells in drawing order. The shots of a cell share its pixels and depth, and
// the last one gives the cell its name in main's filter and printout, so the order within a cell
// matters there.
std::vector<std::vector<Shot>> Shots() {
    std::vector<std::vector<Shot>> cells;
    auto one = [&](const std::string& path, double frame) {
        Shot s;
        s.path = path;
        s.frame = frame;
        cells.push_back({s});
    };
    for (double f : {1, 14, 18, 40, 45, 68, 75, 89, 100})
        one("Sylvetノーマル/ノーマル.x", f);
    one("Sylvetパワード/パワード.x", 1);
    // Front views: turned to face the camera.
    for (const char* p : {"Sylvetノーマル/ノーマル.x", "Sylvetパワード/パワード.x",
                          "Pobbin/Pobbin走りはまりA00L.x", "Hemsby/Hemsby走りはまりA01L.x",
                          "ニセHemsby/ニセHemsby走りはまりA01L.x", "Slinko/Slinko01.x"}) {
        Shot s;
        s.path = p;
        s.frame = 1;
        s.turn = {90, 180, 180};
        s.eye = {0, -22, -12};
        s.target = {0, 0, 0};
        cells.push_back({s});
    }
    for (const char* e : {"Pobbin/Pobbin走りはまりA00L.x", "Tasker/Tasker走りはまりA00L.x",
                          "Lindle/Lindle走りはまりA00L.x", "Razzek/Razzek走り00.x",
                          "Wozzel/Wozzel走りはまりA00L.x", "Hemsby/Hemsby走りはまりA01L.x",
                          "Brakko/Brakko走りはまりA00L.x", "Fennic/Fennic走りはまりA01L.x",
                          "Quimby/Quimby走りはまりA00L.x", "Nuffle/Nuffle走りはまりA01L.x",
                          "ニセPobbin/ニセPobbin走りはまりA00L.x", "Slinko/Slinko01.x"})
        one(e, 5);
    one("Pobbin/Pobbin走りはまりA00L.x", 25);
    one("トラップ/トラップ05.x", 0);
    one("トラップ/トラップ05.x", 3);
    one("アイテム/パワーアップ.x", 0);
    one("アイテム/お宝.x", 0);
    one("アイテム/スピードアップ.x", 0);
    one("effect/e1.x", 0);
    // A balloon over its enemy, both as the game places them.
    {
        // The balloon is copied from the enemy, so both have the same frame, turn, origin and
        // camera; only the path differs. It goes last and so names the cell.
        Shot e;
        e.path = "Pobbin/Pobbin走りはまりA00L.x";
        e.frame = 1;
        Shot b = e;
        b.path = "フキダシ/Pobbin1.x";
        cells.push_back({e, b});
        b.path = "フキダシ/Razzek2.x";
        e.path = "Razzek/Razzek走り00.x";
        cells.push_back({e, b});
    }
    // Wall blocks and floor: turned (90, 0, 0).
    {
        // The hero stands at z 0 here instead of -21, so the floor at -10 moves by the same 21 to
        // z 11. The blocks copy the floor's frame and turn, and sit side by side at x -20, 0 and
        // 20.
        Shot floor;
        floor.path = "壁床/床.x";
        floor.frame = 0;
        floor.turn = {90, 0, 0};
        floor.position = {-150, -150, -10 + 21};
        std::vector<Shot> cell{floor};
        for (int i = 0; i < 3; ++i) {
            Shot block = floor;
            block.path = "壁床/仕切りブロック.x";
            block.position = {-20.0 + 20 * i, 20, -10 + 21};
            cell.push_back(block);
        }
        Shot hero;
        hero.path = "Sylvetノーマル/ノーマル.x";
        hero.frame = 1;
        hero.position = {0, 0, 0};
        cell.push_back(hero);
        cells.push_back(cell);
    }
    // Banners turned (300, 0, 0), 15 ahead and 30 above the floor, seen by the follow camera.
    const std::pair<const char*, double> banners[] = {
        {"READY GO.x", 10}, {"READY GO.x", 40}, {"READY GO.x", 76}, {"READY GO.x", 100},
        {"hurry.x", 30},    {"clear.x", 20},    {"clear.x", 80}};
    for (const auto& [b, frame] : banners) {
        // The eye is 30 behind the actor and 51.5 above the floor, so a banner 15 ahead and 30 up
        // is 45 forward of it and 21.5 lower. A sixth of that, 7.5 and 3.58, shows the unscaled
        // model at the size of one scaled six times.
        Shot s;
        s.path = b;
        s.frame = frame;
        s.turn = {300, 0, 0};
        // The game scales banners to 600 %: the preview moves the banner six times closer.
        s.position = {0, -30 + 45.0 / 6, -30.5 + 21.5 / 6};
        cells.push_back({s});
    }
    // The title: camera at z 5.4 looking along -z, up +y.
    for (double f : {15, 40, 60}) {
        std::vector<Shot> cell;
        for (const char* p : {"menu/backplane.x", "menu/menu.x", "menu/titlechara.x"}) {
            Shot s;
            s.path = p;
            s.frame = std::string(p) == "menu/titlechara.x" ? f * 2 : f;
            s.eye = {0, 0, 5.4};
            s.target = {0, 0, 0};
            // The default up vector (0, 0, -1) would be parallel to this view along -z and leave
            // Draw without a right axis.
            s.up = {0, 1, 0};
            s.fov = 60;
            cell.push_back(s);
        }
        cells.push_back(cell);
    }
    // The stage select: dials turned to entry angles at (0, -1.5, -1), the menu moved to x 10.
    for (double world : {120.0, 178.5}) {
        std::vector<Shot> cell;
        for (const char* p : {"menu/backplane.x", "menu/titlechara.x", "menu/stagepanel.x",
                              "menu/worlddial.x", "menu/rounddial.x"}) {
            Shot s;
            s.path = p;
            s.frame = 1;
            s.eye = {0, 0, 5.4};
            s.target = {0, 0, 0};
            s.up = {0, 1, 0};
            s.fov = 60;
            // The angles match labels that WriteDials puts on the drums: 120 and 90 are BACK on
            // both, 178.5 = 150 + 28.5 is W2 and 148.5 = 120 + 28.5 is R2. The panel and both
            // dials share one position; the backplane and the character stay at the origin.
            const std::string name = p;
            if (name == "menu/stagepanel.x" || name.find("dial") != std::string::npos)
                s.position = {0, -1.5, -1};
            if (name == "menu/worlddial.x") s.turn = {world, 180, 0};
            if (name == "menu/rounddial.x") s.turn = {world == 120 ? 90 : 148.5, 180, 0};
            cell.push_back(s);
        }
        cells.push_back(cell);
    }
    return cells;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: modelpreview <folder holding media/> <out.png>\n");
        return 2;
    }
    const std::filesystem::path media = std::filesystem::path(argv[1]) / "media";
    // An optional third argument keeps only the cells whose model path contains it.
    std::vector<std::vector<Shot>> cells;
    // Only the last shot's path is tested: the wall and floor cell is found by the heroine's path,
    // not by the floor's.
    for (auto& cell : Shots())
        if (argc < 4 || cell.back().path.find(argv[3]) != std::string::npos) cells.push_back(cell);
    // Rows are rounded up: 8 cells take one row, 9 take (9 + 7) / 8 = 2.
    const int size = 200, columns = 8, rows = int(cells.size() + columns - 1) / columns;
    Image img{columns * size, rows * size, {}, {}};
    img.rgb.assign(size_t(img.w) * img.h * 3, 0);
    img.depth.assign(size_t(img.w) * img.h, 1e30);
    for (size_t i = 0; i < cells.size(); ++i) {
        const int ox = int(i % columns) * size, oy = int(i / columns) * size;
        for (int y = oy; y < oy + size; ++y)
            for (int x = ox; x < ox + size; ++x) {
                unsigned char* p = &img.rgb[(size_t(y) * img.w + x) * 3];
                // Squares of 25 pixels alternate between red 40 and 60. Eight fit across a cell,
                // so adding i flips the pattern between side-by-side cells and makes their border
                // visible. Depth is left untouched, so models cover it.
                p[0] = 40 + 20 * ((i + (x / 25 + y / 25)) % 2);
                p[1] = 60;
                p[2] = 80;
            }
        for (const auto& shot : cells[i]) {
            // The importer owns the scene, so s must not be used after this loop step ends.
            Assimp::Importer importer;
            // Draw relies on these flags: the left-handed conversion makes front faces clockwise,
            // which its culling expects, and triangulation splits polygons that it would otherwise
            // skip.
            const aiScene* s =
                importer.ReadFile((media / shot.path).string(),
                                  aiProcess_ConvertToLeftHanded | aiProcess_Triangulate |
                                      aiProcess_JoinIdenticalVertices);
            // A model that fails to load is reported and left out; the rest of its cell is still
            // drawn.
            if (s == nullptr) {
                std::fprintf(stderr, "cannot load %s\n", shot.path.c_str());
                continue;
            }
            Draw(img, ox, oy, size, s, s->mRootNode, aiMatrix4x4(), shot);
        }
        std::printf("cell %zu: %s frame %.0f\n", i, cells[i].back().path.c_str(),
                    cells[i].back().frame);
    }
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = img.w;
    out.height = img.h;
    out.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows are packed without padding, as rgb is; plain
    // RGB needs no colour map.
    png_image_write_to_file(&out, argv[2], 0, img.rgb.data(), 0, nullptr);
    return 0;
}
