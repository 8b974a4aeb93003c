// The models of the media set.
//
// Orientation. The loader turns every model by (90, 180, 0): about X by 90, then about Y by 180,
// in the left-handed row-vector convention (v' = v * Rx * Ry * Rz). Rx(90) takes (x, y, z) to
// (x, -z, y) and Ry(180) takes (x, y, z) to (-x, y, -z), so together a model point (x, y, z)
// ends at (-x, -z, -y) in the world:
//   model +y -> world -z: the modelled up axis ends pointing up (world z negative is up);
//   model -z -> world +y: the modelled front faces heading 0 (+y), which RotateObjectZ turns;
//   model +x -> world -x.
// So every model is built with y up and its face toward -z, the usual .x layout. A model placed
// at height posZ has its origin there: the heroine's feet are 11 units below her origin (posZ
// -21 over the floor at -10), the enemies' 5 units (posZ -15), the big Razzek's 10 (posZ -20),
// the treasure stands on its origin and the floating items are centred on it. Wall blocks and
// the floor are turned (90, 0, 0) instead, which sends model +y to world +z: they are
// symmetric top to bottom, and the floor shows its -y face. The banners are turned
// (300, 0, heading) and the title models keep the load-time turn under a camera looking along
// -z, so their lettering is laid out in the frame each of them is seen in (see below).
#include "tools/mediagen/models.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/mediagen/common.h"
#include "tools/mediagen/font.h"
#include "tools/mediagen/models_figures.h"
#include "tools/mediagen/names.h"

namespace mediagen {
namespace {

// ---------------------------------------------------------------- the heroine

HeroineLook NormalHeroine() {
    HeroineLook l;
    l.skin = Colour(255, 220, 195, 0.15);
    l.hair = Colour(240, 120, 60, 0.35);
    l.dress = Colour(60, 110, 220, 0.3);
    l.trim = Colour(255, 255, 255, 0.2);
    l.shoes = Colour(200, 40, 60, 0.4);
    l.eyes = Colour(40, 90, 60, 0.6);
    return l;
}

HeroineLook PoweredHeroine() {
    HeroineLook l = NormalHeroine();
    l.hair = Glow(255, 120, 200);
    l.dress = Colour(255, 250, 255, 0.6);
    l.dress.er = l.dress.eg = 0.25;
    l.dress.eb = 0.3;
    l.trim = Glow(255, 200, 60);
    l.shoes = Glow(255, 80, 160);
    l.eyes = Colour(200, 30, 120, 0.6);
    l.powered = true;
    return l;
}

void WriteHeroine(const char* path, const HeroineLook& look) {
    Model m;
    const int root = BuildHeroine(m, look);
    m.StartAnimation(110);
    for (int f = 0; f <= 110; ++f)
        KeyHeroine(m, root, f, HeroinePoseAt(f));
    WriteXFile(MediaPath(path), m);
}

// ---------------------------------------------------------------- the enemies

using Ears = CreatureLook::Ears;

Material Shade3(Material m) {
    m.r *= 0.6;
    m.g *= 0.6;
    m.b *= 0.6;
    return m;
}

// The advance width of a glyph in the 40-pixel masks of the lettering.
double RenderMaskWidth(const std::string& glyph) {
    TextStyle style;
    style.face = Face::kSansBold;
    style.pixelSize = 40;
    return MeasureText(glyph, style);
}

CreatureLook Creature(Material body, Material belly, V3 radii, Ears ears) {
    CreatureLook c;
    c.body = body;
    c.belly = belly;
    c.feet = Shade3(body);
    c.eyes = Colour(20, 20, 30, 0.8);
    c.accent = body;
    c.bodyRadii = radii;
    c.ears = ears;
    return c;
}

// Impostors wear their original's shape in a dark, sly palette with a mask and red eyes.
CreatureLook Impostor(CreatureLook c) {
    auto dark = [](Material m) {
        Material d = m;
        d.r = 0.35 * m.r + 0.25;
        d.g = 0.25 * m.g + 0.05;
        d.b = 0.45 * m.b + 0.3;
        return d;
    };
    c.body = dark(c.body);
    c.accent = dark(c.accent);
    c.feet = Colour(40, 30, 50);
    c.belly = Colour(170, 150, 190);
    c.eyes = Glow(255, 40, 40);
    c.mask = true;
    return c;
}

struct EnemyModel {
    const char* path;
    int balloonType;  // the actor type whose balloons share its colour
    CreatureLook look;
};

std::vector<EnemyModel> Enemies() {
    CreatureLook pobbin =
        Creature(Colour(235, 120, 150), Colour(255, 230, 210), {4, 3.8, 3.6}, Ears::kRound);
    pobbin.snout = true;
    CreatureLook tasker =
        Creature(Colour(90, 180, 80, 0.5), Colour(200, 240, 150), {3.6, 4.2, 3.4}, Ears::kHorns);
    tasker.accent = Colour(60, 60, 40, 0.6);
    CreatureLook lindle =
        Creature(Colour(250, 215, 70), Colour(255, 250, 220), {3.7, 3.7, 3.5}, Ears::kNone);
    lindle.beak = lindle.wings = true;
    lindle.arms = false;
    lindle.accent = Colour(240, 160, 40);
    lindle.feet = Colour(250, 150, 40);
    CreatureLook razzek =
        Creature(Colour(120, 130, 160, 0.4), Colour(170, 180, 200), {5.4, 5.2, 4.8}, Ears::kHorns);
    razzek.feetBelow = 10;
    razzek.accent = Colour(230, 220, 200, 0.5);
    razzek.eyes = Glow(255, 200, 40);
    CreatureLook wozzel =
        Creature(Colour(80, 150, 230), Colour(235, 245, 255), {4.6, 3.4, 4.0}, Ears::kNone);
    wozzel.feet = Colour(60, 110, 200);
    CreatureLook hemsby =
        Creature(Colour(240, 140, 50), Colour(255, 240, 220), {3.6, 3.6, 3.6}, Ears::kPointed);
    hemsby.tail = hemsby.snout = true;
    CreatureLook brakko =
        Creature(Colour(150, 100, 60), Colour(230, 190, 140), {4.4, 4.2, 4.0}, Ears::kRound);
    brakko.snout = true;
    CreatureLook fennic =
        Creature(Colour(240, 240, 235), Colour(255, 200, 210), {3.4, 3.5, 3.4}, Ears::kPointed);
    fennic.tail = true;
    fennic.accent = Colour(250, 180, 190);
    fennic.eyes = Colour(60, 160, 60, 0.8);
    CreatureLook quimby =
        Creature(Colour(80, 220, 200, 0.8), Colour(200, 255, 245), {4.2, 3.4, 4.0}, Ears::kAntenna);
    quimby.arms = false;
    quimby.accent = Colour(60, 170, 150);
    CreatureLook nuffle =
        Creature(Colour(120, 70, 160), Colour(210, 180, 230), {3.4, 3.4, 3.2}, Ears::kPointed);
    nuffle.wings = true;
    nuffle.accent = Colour(90, 50, 120);
    return {
        {"Pobbin\\Pobbin走りはまりA00L.x", 1, pobbin},
        {"Tasker\\Tasker走りはまりA00L.x", 2, tasker},
        {"Lindle\\Lindle走りはまりA00L.x", 3, lindle},
        {"Razzek\\Razzek走り00.x", 4, razzek},
        {"Wozzel\\Wozzel走りはまりA00L.x", 6, wozzel},
        {"Hemsby\\Hemsby走りはまりA01L.x", 7, hemsby},
        {"Brakko\\Brakko走りはまりA00L.x", 8, brakko},
        {"Fennic\\Fennic走りはまりA01L.x", 9, fennic},
        {"Quimby\\Quimby走りはまりA00L.x", 10, quimby},
        {"Nuffle\\Nuffle走りはまりA01L.x", 11, nuffle},
        {"ニセPobbin\\ニセPobbin走りはまりA00L.x", 12, Impostor(pobbin)},
        {"ニセTasker\\ニセTasker走りはまりA00L.x", 13, Impostor(tasker)},
        {"ニセWozzel\\ニセWozzel走りはまりA00L.x", 14, Impostor(wozzel)},
        {"ニセHemsby\\ニセHemsby走りはまりA01L.x", 15, Impostor(hemsby)},
        {"ニセLindle\\ニセLindle走りはまりA00L.x", 16, Impostor(lindle)},
    };
}

CreatureLook SlinkoLook() {
    CreatureLook c =
        Creature(Colour(190, 170, 250, 0.6), Colour(240, 230, 255), {4.6, 4.6, 4.0}, Ears::kHorns);
    c.ghost = true;
    c.eyes = Glow(255, 60, 60);
    c.accent = Colour(90, 60, 140);
    return c;
}

void WriteCreature(const char* path, const CreatureLook& look) {
    Model m;
    const int root = BuildCreature(m, look);
    m.StartAnimation(30);
    for (int f = 0; f <= 30; ++f)
        KeyCreature(m, root, f, CreaturePoseAt(f));
    WriteXFile(MediaPath(path), m);
}

// The hurry chaser's whole animation, 0 to 30, is one seamless menacing sway: it loops for
// standing and walking and plays 1 to 30 once when it appears.
void WriteSlinko() {
    Model m;
    const int root = BuildCreature(m, SlinkoLook());
    m.StartAnimation(30);
    for (int f = 0; f <= 30; ++f) {
        const double ph = 2 * kPi * f / 30.0, sn = std::sin(ph);
        Pose p;
        p.rootOffset.y = 1.2 * sn;
        p.rootTurn = {0, 12 * std::sin(ph), 5 * std::cos(ph)};
        p.armL.z = -60 - 40 * std::max(0.0, sn);
        p.armR.z = 60 + 40 * std::max(0.0, sn);
        p.tail = {15 * std::cos(ph), 25 * sn, 0};
        p.squash = 1 + 0.06 * std::sin(2 * ph);
        KeyCreature(m, root, f, p);
    }
    WriteXFile(MediaPath("Slinko\\Slinko01.x"), m);
}

// ---------------------------------------------------------------- holes, blocks, floor

// The hole: open at frames 0 and 10; 0 to 5 fills it (the game hides it at 5), 5 to 10 opens
// it again so that every frame between reads sensibly.
void WriteTrap() {
    Model m;
    const int root = m.AddNode("Trap", -1);
    const int pit = m.AddNode("Pit", root);
    const int dirt = m.AddNode("Dirt", root);
    Mesh& pm = m.nodes[pit].mesh;
    AddCylinder(pm, 8.0, 8.0, 0.1, Colour(25, 15, 10, 0), Place{{0, 0.02, 0}, {}}, 24);
    AddCylinder(pm, 6.0, 6.0, 0.1, Colour(8, 4, 2, 0), Place{{0, 0.06, 0}, {}}, 24);
    AddTorus(m.nodes[root].mesh, 8.2, 0.9, Colour(130, 85, 45, 0.1), Place{{0, 0.3, 0}, {}}, 24, 6);
    for (int i = 0; i < 6; ++i) {
        const double a = Radians(60 * i + 15);
        AddEllipsoid(m.nodes[root].mesh, {1.3, 0.7, 1.1}, Colour(110, 75, 40, 0.1),
                     Place{{9.2 * std::cos(a), 0.5, 9.2 * std::sin(a)}, {}}, 8, 5);
    }
    AddEllipsoid(m.nodes[dirt].mesh, {7.5, 2.0, 7.5}, Colour(140, 95, 50, 0.1), {}, 18, 8);
    m.StartAnimation(10);
    for (int f = 0; f <= 10; ++f) {
        const double closed = f <= 5 ? f / 5.0 : (10 - f) / 5.0;
        m.keys[pit][f].scale = {1 - 0.9 * closed, 1, 1 - 0.9 * closed};
        const double d = SmoothStep(closed);
        m.keys[dirt][f].scale = {std::max(0.01, d),
                                 std::max(0.01, d * (1 + 0.3 * std::sin(kPi * closed))),
                                 std::max(0.01, d)};
    }
    WriteXFile(MediaPath("トラップ\\トラップ05.x"), m);
}

// A 20-unit cube centred on its origin, textured on every face.
void WriteBlock() {
    Model m;
    const int n = m.AddNode("Block", -1);
    Material stone = Colour(255, 255, 255, 0.15);
    stone.texture = "block.png";
    AddBox(m.nodes[n].mesh, {-10, -10, -10}, {10, 10, 10}, stone);
    WriteXFile(MediaPath("壁床\\仕切りブロック.x"), m);
}

// The floor: 18 x 18 cell tiles at y 0 facing -y (the side that the (90, 0, 0) turn shows from
// above), placed at (150, 150): tile edges fall on the cell edges of the maze and its ring.
void WriteFloor() {
    Model m;
    const int n = m.AddNode("Floor", -1);
    Material tile = Colour(255, 255, 255, 0.05);
    tile.texture = "floor.png";
    Mesh& mesh = m.nodes[n].mesh;
    for (int i = 0; i < 18; ++i)
        for (int j = 0; j < 18; ++j) {
            const double x0 = -180 + 20 * i, x1 = x0 + 20, z0 = -180 + 20 * j, z1 = z0 + 20;
            AddQuad(mesh, {x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, tile);
        }
    WriteXFile(MediaPath("壁床\\床.x"), m);
}

// ---------------------------------------------------------------- items

// Items spin slowly about their vertical axis over 60 frames.
void SpinAll(Model& m, int node, int frames = 60) {
    m.StartAnimation(frames);
    for (int f = 0; f <= frames; ++f) {
        m.keys[node][f].rotation = AxisAngle({0, 1, 0}, 360.0 * f / frames);
        m.keys[node][f].translation.y += 0.6 * std::sin(2 * kPi * f / frames);
    }
}

void WritePowerUp() {
    Model m;
    const int n = m.AddNode("PowerUp", -1);
    Mesh& mesh = m.nodes[n].mesh;
    AddStar(mesh, 4.5, 2.0, 1.6, Glow(255, 210, 60));
    AddEllipsoid(mesh, {1.0, 1.0, 0.6}, Glow(255, 90, 170), Place{{0, 0.3, -1.4}, {}});
    AddTorus(mesh, 5.5, 0.35, Glow(255, 120, 200), Place{{}, EulerDegrees(90, 0, 0)}, 28, 6);
    SpinAll(m, n);
    WriteXFile(MediaPath("アイテム\\パワーアップ.x"), m);
}

void WriteTreasure() {
    Model m;
    const int n = m.AddNode("Treasure", -1);
    Mesh& mesh = m.nodes[n].mesh;
    const Material wood = Colour(150, 90, 40, 0.2), gold = Glow(255, 200, 50);
    AddBox(mesh, {-4, 0, -3}, {4, 4.5, 3}, wood);
    AddCylinder(mesh, 3, 3, 8, wood, Place{{-4, 4.5, 0}, EulerDegrees(0, 0, -90)}, 16);
    for (double x : {-3.0, 3.0})
        AddBox(mesh, {x - 0.4, -0.05, -3.1}, {x + 0.4, 4.6, 3.1}, gold);
    AddBox(mesh, {-1, 3.2, -3.3}, {1, 5.2, -2.9}, gold);
    AddEllipsoid(mesh, {0.6, 0.6, 0.4}, Glow(255, 40, 80), Place{{0, 4.2, -3.35}, {}});
    for (int i = 0; i < 5; ++i)
        AddCylinder(mesh, 0.9, 0.9, 0.3, gold, Place{{-3.2 + 1.6 * i, 0, -4.2 - (i % 2)}, {}}, 10);
    SpinAll(m, n, 120);
    WriteXFile(MediaPath("アイテム\\お宝.x"), m);
}

void WriteSpeedUp() {
    Model m;
    const int n = m.AddNode("SpeedUp", -1);
    Mesh& mesh = m.nodes[n].mesh;
    const Material boot = Colour(60, 200, 255, 0.5), white = Glow(255, 255, 255);
    AddCylinder(mesh, 1.6, 1.4, 4.0, boot, Place{{0.6, -1.0, 0.8}, {}}, 14);
    AddEllipsoid(mesh, {2.0, 1.3, 3.4}, boot, Place{{0.6, -2.0, -1.0}, {}});
    AddBox(mesh, {-1.5, -3.4, -4.2}, {2.7, -2.9, 2.4}, Colour(240, 240, 250));
    AddEllipsoid(mesh, {3.0, 1.2, 0.25}, white, Place{{-2.6, 1.8, 1.0}, EulerDegrees(0, 30, 30)});
    AddEllipsoid(mesh, {2.4, 0.9, 0.25}, white, Place{{-2.4, 0.6, 1.2}, EulerDegrees(0, 30, 12)});
    AddStar(mesh, 1.4, 0.6, 0.5, Glow(255, 230, 60), Place{{0.6, 1.8, -1.0}, {}});
    SpinAll(m, n);
    WriteXFile(MediaPath("アイテム\\スピードアップ.x"), m);
}

// ---------------------------------------------------------------- balloons

// A speech bubble above the actor's head. The game turns a balloon to the camera's heading,
// which puts the camera on the balloon's +z side, so the symbol faces +z (lettering turned 180
// about y so that it reads unmirrored from there).
void WriteBalloon(const std::string& path, const Material& tint, double height, bool alert) {
    Model m;
    const int n = m.AddNode("Balloon", -1);
    Mesh& mesh = m.nodes[n].mesh;
    const Material paper = alert ? Glow(255, 255, 240) : Glow(220, 235, 255);
    AddEllipsoid(mesh, {4.2, 3.4, 1.2}, paper, Place{{0, height, 0}, {}}, 18, 10);
    AddTorus(mesh, 4.0, 0.35, tint, Place{{0, height, 0}, EulerDegrees(90, 0, 0)}, 24, 6);
    AddCylinder(mesh, 1.0, 0.0, 2.6, paper,
                Place{{1.2, height - 2.6, 0}, EulerDegrees(180, 0, -20)}, 8);
    const Quat face = AxisAngle({0, 1, 0}, 180);
    if (alert)
        AddLettering(mesh, "!", 4.4, 0.8, Glow(230, 30, 30), Colour(150, 10, 10),
                     Place{{0, height, 1.1}, face});
    else
        AddLettering(mesh, "?", 4.0, 0.8, Glow(40, 90, 230), Colour(20, 40, 140),
                     Place{{0, height, 1.1}, face});
    WriteXFile(MediaPath(path), m);
}

void WriteBalloons() {
    const std::vector<EnemyModel> enemies = Enemies();
    for (int t = 1; t <= 16; ++t) {
        Material tint = Colour(150, 120, 220);
        double height = 10.5;
        for (const EnemyModel& e : enemies)
            if (e.balloonType == t) {
                tint = e.look.body;
                height = e.look.feetBelow > 6 ? 8.5 : 10.5;
            }
        const std::string base = std::string("フキダシ\\") + kBalloonNames[t - 1];
        WriteBalloon(base + "1.x", tint, height, true);
        WriteBalloon(base + "2.x", tint, height, false);
    }
}

// ---------------------------------------------------------------- entry effects

// Ribbons around the heroine (origin at her height, feet 11 below), textured by the game with
// the pink effect picture; e1 a ring of upright ribbons, e2 a wider ring of tilted petals.
void WriteEffect(const char* path, int count, double radius, double tilt, double bottom,
                 double top) {
    Model m;
    m.texturedByGame = true;
    const int n = m.AddNode("Effect", -1);
    Mesh& mesh = m.nodes[n].mesh;
    const Material pink = Glow(255, 255, 255);
    for (int i = 0; i < count; ++i) {
        const double a0 = 2 * kPi * i / count, a1 = a0 + 2 * kPi / count * 0.6;
        const V3 p0{radius * std::cos(a0), top, radius * std::sin(a0)};
        const V3 p1{radius * std::cos(a1), top + tilt, radius * std::sin(a1)};
        const V3 p2{radius * std::cos(a1), bottom + tilt, radius * std::sin(a1)};
        const V3 p3{radius * std::cos(a0), bottom, radius * std::sin(a0)};
        AddQuad(mesh, p0, p1, p2, p3, pink, true);
    }
    WriteXFile(MediaPath(path), m);
}

// ---------------------------------------------------------------- banners

// Lettering is laid out along +x, facing -z with y up: the game turns a banner (300, 0,
// heading), which tips that face toward the follow camera behind the heroine.
struct Letters {
    std::vector<int> nodes;
    std::vector<double> centres;
};

Letters AddLetterNodes(Model& m, int parent, const std::string& text, double height, double y,
                       const Material& front, const Material& side) {
    // Node names must be unique in a model: its animation finds its nodes by name.
    const std::string prefix = "Row" + std::to_string(m.nodes.size()) + "_";
    Letters out;
    // Advance widths from the same font the lettering uses (40-pixel masks).
    std::vector<std::string> glyphs;
    for (size_t i = 0; i < text.size(); ++i)
        glyphs.push_back(text.substr(i, 1));
    const double unit = height / (40 * 0.73);
    std::vector<double> widths;
    double total = 0;
    for (const std::string& g : glyphs) {
        const double w = (g == " " ? 14 : RenderMaskWidth(g)) * unit;
        widths.push_back(w);
        total += w;
    }
    double x = -total / 2;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const double c = x + widths[i] / 2;
        x += widths[i];
        if (glyphs[i] == " ") continue;
        const int node = m.AddNode(prefix + std::to_string(i), parent, {c, y, 0});
        AddLettering(m.nodes[node].mesh, glyphs[i], height, height * 0.35, front, side);
        out.nodes.push_back(node);
        out.centres.push_back(c);
    }
    return out;
}

void WriteReadyBanner() {
    Model m;
    const int root = m.AddNode("Banner", -1);
    const Material gold = Glow(255, 210, 40), side = Colour(230, 90, 20, 0.6);
    const Letters ready = AddLetterNodes(m, root, "READY", 1.7, 0, gold, side);
    const Letters go =
        AddLetterNodes(m, root, "GO!", 2.2, 0, Glow(255, 80, 60), Colour(150, 20, 20));
    m.StartAnimation(120);
    for (int f = 0; f <= 120; ++f) {
        for (size_t i = 0; i < ready.nodes.size(); ++i) {
            Key& k = m.keys[ready.nodes[i]][f];
            const double t = Clamp01((f - 4.0 * i) / 14.0);  // each letter drops in by turn
            const double out = Clamp01((f - 70) / 8.0);
            const double s = std::max(0.01, SmoothStep(t) * (1 - out));
            k.translation.y = 5 * (1 - SmoothStep(t)) + 0.4 * std::sin(0.25 * f + i) * (t >= 1);
            k.scale = {s, s, s};
            k.rotation = AxisAngle({1, 0, 0}, -90 * (1 - SmoothStep(t)));
        }
        for (size_t i = 0; i < go.nodes.size(); ++i) {
            Key& k = m.keys[go.nodes[i]][f];
            const double t = Clamp01((f - 74) / 10.0);
            const double pop = t <= 0 ? 0.01 : SmoothStep(t) * (1 + 0.25 * std::sin(kPi * t));
            const double s = std::max(0.01, pop + 0.06 * std::sin(0.4 * f) * (f > 84));
            k.scale = {s, s, s};
        }
    }
    WriteXFile(MediaPath("READY GO.x"), m);
}

void WriteHurryBanner() {
    Model m;
    const int root = m.AddNode("Banner", -1);
    const Letters l =
        AddLetterNodes(m, root, "HURRY UP!", 1.4, 0, Glow(255, 60, 40), Colour(120, 10, 10));
    m.StartAnimation(110);
    for (int f = 0; f <= 110; ++f)
        for (size_t i = 0; i < l.nodes.size(); ++i) {
            Key& k = m.keys[l.nodes[i]][f];
            const double t = Clamp01((f - 2.0 * i) / 8.0);
            const double s = std::max(0.01, SmoothStep(t) * (1 + 0.12 * std::sin(0.6 * f)));
            k.scale = {s, s, s};
            k.translation.y = 0.35 * std::sin(0.9 * f + 1.3 * i);
            k.rotation = AxisAngle({0, 0, 1}, 8 * std::sin(0.7 * f + i));
        }
    WriteXFile(MediaPath("hurry.x"), m);
}

void WriteClearBanner() {
    Model m;
    const int root = m.AddNode("Banner", -1);
    const Letters top =
        AddLetterNodes(m, root, "STAGE", 1.2, 1.1, Glow(120, 220, 255), Colour(20, 80, 160));
    const Letters bottom =
        AddLetterNodes(m, root, "CLEAR!", 1.8, -1.0, Glow(255, 220, 50), Colour(220, 80, 20));
    m.StartAnimation(120);
    int index = 0;
    for (const Letters* row : {&top, &bottom})
        for (size_t i = 0; i < row->nodes.size(); ++i, ++index)
            for (int f = 0; f <= 120; ++f) {
                Key& k = m.keys[row->nodes[i]][f];
                const double t = Clamp01((f - 3.0 * index) / 12.0);
                const double s = std::max(0.01, SmoothStep(t) * (1 + 0.3 * std::sin(kPi * t)));
                k.scale = {s, s, s};
                k.rotation = AxisAngle({0, 1, 0}, 360 * (1 - SmoothStep(t)));
                k.translation.y += (t >= 1 ? 0.3 * std::abs(std::sin(0.15 * f + 0.5 * index)) : 0);
            }
    WriteXFile(MediaPath("clear.x"), m);
}

// ---------------------------------------------------------------- title and stage select
//
// The title camera stands at z 1005.4 looking along -z at the models near z 1000, with world +y
// up on screen and world -x to the right. After the load-time turn a model's -y side faces that
// camera, its -z axis points up the screen and its +x axis to the right. Lettering built facing
// -z with y up is therefore turned -90 about x for these models.

const Quat kTitleFace = AxisAngle({1, 0, 0}, -90);
// A point of the title screen: right, up, and depth away from the camera.
V3 Screen(double right, double up, double away = 0) {
    return {right, away, -up};
}

void WriteBackplane() {
    Model m;
    const int n = m.AddNode("Backplane", -1);
    Material pic = Colour(255, 255, 255, 0);
    pic.er = pic.eg = pic.eb = 0.6;
    pic.texture = "タイトルバック.png";
    const double w = 32, h = 24, away = 30;
    AddQuad(m.nodes[n].mesh, Screen(-w, h, away), Screen(w, h, away), Screen(w, -h, away),
            Screen(-w, -h, away), pic);
    WriteXFile(MediaPath("menu\\backplane.x"), m);
}

// The menu: four entries on the right of the screen and a highlight bar, all below the title
// picture's subtitle line (which ends 100 pixels above the screen's middle). Frames: 0 nothing
// shown, 1-30 the entries fly in, then five-frame moves (31 onto entry 0, 41 0->1, 51 1->2,
// 61 2->3, 71 3->2, 81 2->1, 91 1->0) and five-frame idle loops per entry (36, 46, 56, 66).
// The entries only slide and grow before the fixed title camera: they show their fronts only.
void WriteMenu() {
    Model m;
    const int root = m.AddNode("Menu", -1);
    const char* entries[] = {"START", "STAGE SELECT", "GALLERY", "QUIT"};
    const double x = 1.7;
    auto rowUp = [](double i) { return 0.6 - 0.75 * i; };
    std::vector<int> rows;
    for (int i = 0; i < 4; ++i) {
        const int node =
            m.AddNode(std::string("Entry") + std::to_string(i), root, Screen(x, rowUp(i)));
        AddLettering(m.nodes[node].mesh, entries[i], 0.36, 0.1, Glow(255, 250, 240),
                     Colour(60, 70, 160), Place{{}, kTitleFace}, true, Seen::kFrontOnly);
        rows.push_back(node);
    }
    const int bar = m.AddNode("Highlight", root, Screen(x, rowUp(0), 0.12));
    AddBox(m.nodes[bar].mesh, {-2.1, -0.05, -0.27}, {2.1, 0.05, 0.27}, Glow(255, 120, 190));
    AddEllipsoid(m.nodes[bar].mesh, {0.16, 0.16, 0.16}, Glow(255, 230, 80),
                 Place{Screen(-2.3, 0, -0.1), {}});
    // Where the highlight is and how much it glows, per frame.
    struct Move {
        int first, from, to;
    };
    const Move moves[] = {{31, 0, 0}, {41, 0, 1}, {51, 1, 2}, {61, 2, 3},
                          {71, 3, 2}, {81, 2, 1}, {91, 1, 0}};
    const int idle[] = {36, 46, 56, 66};
    m.StartAnimation(95);
    for (int f = 0; f <= 95; ++f) {
        double at = 0, shown = 1, pulse = 0;
        if (f <= 30) {
            shown = 0;
        }
        for (const Move& mv : moves)
            if (f >= mv.first && f <= mv.first + 4)
                at = mv.from + (mv.to - mv.from) * SmoothStep((f - mv.first) / 4.0);
        for (int i = 0; i < 4; ++i)
            if (f >= idle[i] && f <= idle[i] + 4) {
                at = i;
                pulse = std::sin(kPi * (f - idle[i]) / 4.0);
            }
        for (int i = 0; i < 4; ++i) {
            Key& k = m.keys[rows[i]][f];
            const double t = f <= 30 ? Clamp01((f - 1 - 5.0 * i) / 12.0) : 1;
            k.translation = Screen(x + 8 * (1 - SmoothStep(t)), rowUp(i));
            const double near = std::max(0.0, 1 - std::abs(at - i)) * shown;
            const double s =
                std::max(0.01, (f == 0 ? 0.01 : 1) * (1 + 0.18 * near + 0.05 * pulse * near));
            k.scale = {s, s, s};
        }
        Key& b = m.keys[bar][f];
        b.translation = Screen(x, rowUp(at), 0.12);
        const double bs = std::max(0.01, shown * (1 + 0.06 * pulse));
        b.scale = {bs, bs, bs};
    }
    WriteXFile(MediaPath("menu\\menu.x"), m);
}

// A dial drum along the model x axis. The game sets its x angle to a, and the face at the
// drum angle 270 - a (measured from +y toward +z) then looks at the camera, upright: its label
// is turned -a about x and pushed out along (0, -sin a, -cos a).
void AddDialLabel(Mesh& mesh, const std::string& text, double angle, double centreX, double radius,
                  const Material& front) {
    const double a = Radians(angle);
    const V3 out{0, -std::sin(a), -std::cos(a)};
    AddLettering(mesh, text, 0.34, 0.08, front, Colour(40, 40, 60),
                 Place{V3{centreX, 0, 0} + out * (radius + 0.04), AxisAngle({1, 0, 0}, -angle)});
}

void WriteDial(const char* path, double centreX,
               const std::vector<std::pair<std::string, double>>& labels, const Material& drum) {
    Model m;
    const int n = m.AddNode("Dial", -1);
    Mesh& mesh = m.nodes[n].mesh;
    const double radius = 0.75, width = 1.4;
    AddCylinder(mesh, radius, radius, width, drum,
                Place{{centreX - width / 2, 0, 0}, EulerDegrees(0, 0, -90)}, 40);
    AddTorus(mesh, radius, 0.06, Glow(255, 210, 80),
             Place{{centreX - width / 2, 0, 0}, EulerDegrees(0, 0, 90)}, 40, 6);
    AddTorus(mesh, radius, 0.06, Glow(255, 210, 80),
             Place{{centreX + width / 2, 0, 0}, EulerDegrees(0, 0, 90)}, 40, 6);
    for (const auto& [text, angle] : labels)
        AddDialLabel(mesh, text, angle, centreX, radius,
                     text == "BACK" ? Glow(255, 140, 140) : Glow(255, 255, 255));
    WriteXFile(MediaPath(path), m);
}

void WriteDials() {
    std::vector<std::pair<std::string, double>> worlds{{"BACK", 120}};
    for (int w = 0; w < 4; ++w)
        worlds.push_back({"W" + std::to_string(w + 1), 150 + 28.5 * w});
    std::vector<std::pair<std::string, double>> rounds{{"BACK", 90}};
    for (int r = 0; r < 5; ++r)
        rounds.push_back({"R" + std::to_string(r + 1), 120 + 28.5 * r});
    WriteDial("menu\\worlddial.x", 0.9, worlds, Colour(50, 80, 170, 0.5));
    WriteDial("menu\\rounddial.x", 2.7, rounds, Colour(170, 60, 110, 0.5));
}

// The panel only slides along x before the fixed title camera: its lettering shows its front only.
void WriteStagePanel() {
    Model m;
    const int n = m.AddNode("Panel", -1);
    Mesh& mesh = m.nodes[n].mesh;
    AddBox(mesh, {-0.3, 0.9, -1.9}, {4.0, 1.1, 1.5}, Colour(30, 30, 70, 0.2));
    AddBox(mesh, {-0.4, 0.85, -2.0}, {4.1, 0.9, -1.85}, Glow(255, 210, 80));
    AddBox(mesh, {-0.4, 0.85, 1.45}, {4.1, 0.9, 1.6}, Glow(255, 210, 80));
    AddLettering(mesh, "STAGE SELECT", 0.32, 0.08, Glow(255, 230, 120), Colour(120, 80, 20),
                 Place{Screen(1.8, 1.5, 0.8), kTitleFace}, true, Seen::kFrontOnly);
    AddLettering(mesh, "WORLD", 0.2, 0.05, Glow(190, 210, 255), Colour(40, 40, 80),
                 Place{Screen(0.9, -1.1, 0.8), kTitleFace}, true, Seen::kFrontOnly);
    AddLettering(mesh, "ROUND", 0.2, 0.05, Glow(255, 190, 220), Colour(80, 40, 60),
                 Place{Screen(2.7, -1.1, 0.8), kTitleFace}, true, Seen::kFrontOnly);
    WriteXFile(MediaPath("menu\\stagepanel.x"), m);
}

// The title character: the heroine standing on the left of the title screen, her rig turned
// -90 about x so that her up is the screen's up and her face looks at the camera. Frames 1-5
// her entry hop, 10-80 a wave, 90-260 a twirl with a curtsey.
void WriteTitleCharacter() {
    Model m;
    const int stand = m.AddNode("Stand", -1, Screen(-2.3, -0.2, 1.0));
    m.nodes[stand].rotation = AxisAngle({1, 0, 0}, -90);
    HeroineLook look = NormalHeroine();
    look.size = 0.25;
    const int root = BuildHeroine(m, look, stand, {0, 0, 0});
    m.StartAnimation(260);
    for (int f = 0; f <= 260; ++f) {
        Pose p = HeroinePoseAt(1);
        const double s = look.size;
        if (f <= 5) {
            p.rootOffset.y = 2.0 * s * std::sin(kPi * f / 5.0);
            p.armL.z = p.armR.z = 0;
            p.armL.z = -8 - 40 * std::sin(kPi * f / 5.0);
            p.armR.z = 8 + 40 * std::sin(kPi * f / 5.0);
        } else if (f >= 10 && f <= 80) {
            const double t = (f - 10) / 70.0, up = std::sin(kPi * t);
            p.armR = {0, 0, 8 + 150 * SmoothStep(up * 3)};
            p.armR.x = 20 * std::sin(6 * kPi * t) * up;
            p.head.z = -10 * up;
            p.torso.z = 4 * up;
        } else if (f >= 90 && f <= 260) {
            const double t = (f - 90) / 170.0;
            p.rootTurn.y = 360 * SmoothStep(Clamp01(t * 1.6));
            p.rootOffset.y = 1.0 * s * std::abs(std::sin(kPi * Clamp01(t * 1.6)));
            const double bow = std::sin(kPi * Clamp01((t - 0.65) / 0.35));
            p.torso.x = -25 * bow;
            p.head.x = 15 * bow;
            p.armL.z = -8 - 40 * bow;
            p.armR.z = 8 + 40 * bow;
        }
        KeyHeroine(m, root, f, p);
    }
    WriteXFile(MediaPath("menu\\titlechara.x"), m);
}

}  // namespace

std::vector<std::function<void()>> ModelJobs() {
    std::vector<std::function<void()>> jobs{
        [] { WriteHeroine("Sylvetノーマル\\ノーマル.x", NormalHeroine()); },
        [] { WriteHeroine("Sylvetパワード\\パワード.x", PoweredHeroine()); },
        [] { WriteSlinko(); },
        [] {
            WriteTrap();
            WriteBlock();
            WriteFloor();
            WritePowerUp();
            WriteTreasure();
            WriteSpeedUp();
            WriteEffect("effect\\e1.x", 8, 7, 0, -11, 7);
            WriteEffect("effect\\e2.x", 6, 10, 6, -9, 2);
        },
        [] { WriteBalloons(); },
        [] { WriteReadyBanner(); },
        [] { WriteHurryBanner(); },
        [] { WriteClearBanner(); },
        [] {
            WriteBackplane();
            WriteMenu();
            WriteDials();
            WriteStagePanel();
        },
        [] { WriteTitleCharacter(); },
    };
    for (const EnemyModel& e : Enemies())
        jobs.push_back([e] { WriteCreature(e.path, e.look); });
    return jobs;
}

}  // namespace mediagen
