/*
 * Builds two jointed cartoon figures out of simple solids and works out how they move. A build
 * function adds seven nodes in a fixed order and returns the root's index. A pose function turns a
 * frame number into joint angles without touching the model, and a key function writes that pose
 * into the model's keys, finding each node by adding its enum value to the root index. Building
 * must therefore come before keying, and the order of the AddNode calls must match the enums. Both
 * figures face -Z.
 */
#include "tools/mediagen/models_figures.h"

#include <cmath>

#include "tools/mediagen/common.h"

namespace mediagen {
namespace {

// Node order of the heroine rig, counted from its root.
enum HeroineNode { kHips, kTorso, kHead, kArmL, kArmR, kLegL, kLegR, kHeroineNodes };
// Node order of the creature rig.
enum CreatureNode { kBody, kCHead, kCArmL, kCArmR, kCLegL, kCLegR, kCTail, kCreatureNodes };

// The arm and leg cylinders grow upwards from their joint, so this half turn makes them hang down
// from the shoulder or hip.
Quat X180() {
    return AxisAngle({1, 0, 0}, 180);
}

// The offset is added to the node's rest translation, so a zero offset keeps the joint where the
// build function put it. The turn, in degrees, is written as the whole rotation, not added to an
// earlier one.
void SetKey(Model& model, int node, int frame, V3 offset, V3 turn, V3 scale = {1, 1, 1}) {
    Key& k = model.keys[node][frame];
    k.translation = model.nodes[node].translation + offset;
    k.rotation = EulerDegrees(turn.x, turn.y, turn.z);
    k.scale = scale;
}

}  // namespace

// Positions are local to the parent node and grow with look.size. At size 1 the hips sit at -6 and
// the shoe bottoms another 4.45 + 0.55 = 5 lower, so she stands on y = -11 before the offset is
// added. The returned hips index is the root that KeyHeroine expects.
int BuildHeroine(Model& model, const HeroineLook& look, int parent, V3 offset) {
    const double s = look.size;
    const int hips = model.AddNode("Hips", parent, V3{0, -6 * s, 0} + offset);
    const int torso = model.AddNode("Torso", hips);
    const int head = model.AddNode("Head", torso, {0, 4.5 * s, 0});
    const int armL = model.AddNode("ArmL", torso, {-1.9 * s, 3.9 * s, 0});
    const int armR = model.AddNode("ArmR", torso, {1.9 * s, 3.9 * s, 0});
    const int legL = model.AddNode("LegL", hips, {-0.9 * s, 0, 0});
    const int legR = model.AddNode("LegR", hips, {0.9 * s, 0, 0});
    // P scales a position and R a set of radii or a box corner by the figure's size. Plain
    // cylinder, torus and star dimensions bypass both, so they carry their own "* s".
    auto P = [s](double x, double y, double z, Quat q = {}) {
        return Place{{x * s, y * s, z * s}, q};
    };
    auto R = [s](double x, double y, double z) { return V3{x * s, y * s, z * s}; };

    Mesh& hm = model.nodes[hips].mesh;
    AddCylinder(hm, 3.0 * s, 1.5 * s, 3.2 * s, look.dress, P(0, -2.2, 0), 18);
    AddTorus(hm, 2.95 * s, 0.28 * s, look.trim, P(0, -2.1, 0), 22, 6);

    Mesh& tm = model.nodes[torso].mesh;
    AddEllipsoid(tm, R(1.6, 2.4, 1.25), look.dress, P(0, 2.2, 0));
    AddEllipsoid(tm, R(0.7, 0.45, 0.35), look.trim, P(0, 3.7, -1.0));
    AddEllipsoid(tm, R(1.75, 0.35, 1.35), look.trim, P(0, 0.9, 0));
    if (look.powered) {
        // Small wings on the back, and a glowing brooch.
        AddEllipsoid(tm, R(2.6, 1.2, 0.2), look.trim, P(-2.0, 3.0, 1.5, EulerDegrees(0, 25, 20)));
        AddEllipsoid(tm, R(2.6, 1.2, 0.2), look.trim, P(2.0, 3.0, 1.5, EulerDegrees(0, -25, -20)));
        AddStar(tm, 0.7 * s, 0.3 * s, 0.25 * s, Glow(255, 90, 160), P(0, 2.7, -1.3));
    }

    Mesh& he = model.nodes[head].mesh;
    AddEllipsoid(he, R(2.9, 2.8, 2.7), look.skin, P(0, 2.7, 0), 18, 12);
    // The hair is wider than the head but set back by 0.5, so its front reaches -2.5 while the
    // skin reaches -2.7 and the face stays uncovered.
    AddEllipsoid(he, R(3.15, 2.6, 3.0), look.hair, P(0, 3.6, 0.5), 18, 12);
    AddEllipsoid(he, R(2.6, 3.2, 1.3), look.hair, P(0, 1.4, 1.9));
    AddEllipsoid(he, R(1.0, 2.7, 1.0), look.hair, P(-3.1, 1.8, 1.1, EulerDegrees(0, 0, -18)));
    AddEllipsoid(he, R(1.0, 2.7, 1.0), look.hair, P(3.1, 1.8, 1.1, EulerDegrees(0, 0, 18)));
    AddEllipsoid(he, R(0.75, 0.55, 0.5), look.trim, P(-2.6, 4.2, 0.9));
    AddEllipsoid(he, R(0.75, 0.55, 0.5), look.trim, P(2.6, 4.2, 0.9));
    for (double ex : {-1.0, 1.0}) {
        AddEllipsoid(he, R(0.45, 0.7, 0.3), look.eyes, P(ex, 2.3, -2.42), 10, 7);
        // The highlight moves by -0.12 in both eyes instead of being mirrored, as if one light
        // fell on them. Its front lies at -2.78, just ahead of the eye's -2.72, so it is not
        // buried.
        AddEllipsoid(he, R(0.15, 0.2, 0.1), Colour(255, 255, 255, 0.1), P(ex - 0.12, 2.6, -2.68), 6,
                     4);
        AddEllipsoid(he, R(0.45, 0.22, 0.12), Colour(255, 150, 160, 0), P(ex * 1.6, 1.6, -2.3), 8,
                     4);
    }
    AddEllipsoid(he, R(0.35, 0.12, 0.1), Colour(200, 70, 80, 0), P(0, 1.25, -2.62), 8, 4);
    if (look.powered) AddStar(he, 1.1 * s, 0.45 * s, 0.35 * s, Glow(255, 220, 60), P(0, 6.3, 0));

    for (int arm : {armL, armR}) {
        Mesh& am = model.nodes[arm].mesh;
        AddEllipsoid(am, R(0.85, 0.9, 0.85), look.dress, P(0, -0.3, 0));
        AddCylinder(am, 0.55 * s, 0.5 * s, 3.1 * s, look.skin, Place{{}, X180()}, 10, false);
        AddEllipsoid(am, R(0.7, 0.7, 0.7), look.skin, P(0, -3.3, 0));
    }
    // The shovel in her right hand: a wooden shaft along the forearm and a steel blade.
    if (!look.powered) {
        Mesh& sm = model.nodes[armR].mesh;
        // Turning by -100 degrees points the shaft forwards and slightly down from the hand. Over
        // its length of 7 it drops 7 * sin(10) = 1.2, which is where the blade's -3.3 - 1.2 comes
        // from; the blade's -10 degree tilt follows the same slope.
        AddCylinder(sm, 0.22 * s, 0.22 * s, 7.0 * s, Colour(150, 100, 50, 0.2),
                    P(0, -3.3, 0, EulerDegrees(-100, 0, 0)), 8);
        AddBox(sm, R(-0.9, -0.1, -1.2), R(0.9, 0.1, 1.2), Colour(200, 205, 215, 0.8),
               P(0, -3.3 - 1.2, -7.2, EulerDegrees(-10, 0, 0)));
    }
    for (int leg : {legL, legR}) {
        Mesh& lm = model.nodes[leg].mesh;
        AddCylinder(lm, 0.62 * s, 0.55 * s, 4.3 * s, Colour(250, 250, 250, 0.1), Place{{}, X180()},
                    10, false);
        AddEllipsoid(lm, R(0.85, 0.55, 1.3), look.shoes, P(0, -4.45, -0.3));
    }
    return hips;
}

// The root must be the index BuildHeroine returned, since the other six nodes are reached by
// counting on from it. Only the hips take the offset and the squash; the other joints just turn.
void KeyHeroine(Model& model, int root, int frame, const Pose& p) {
    SetKey(model, root + kHips, frame, p.rootOffset, p.rootTurn, {1, p.squash, 1});
    SetKey(model, root + kTorso, frame, {}, p.torso);
    SetKey(model, root + kHead, frame, {}, p.head);
    SetKey(model, root + kArmL, frame, {}, p.armL);
    SetKey(model, root + kArmR, frame, {}, p.armR);
    SetKey(model, root + kLegL, frame, {}, p.legL);
    SetKey(model, root + kLegR, frame, {}, p.legR);
}

// Frames outside the ranges below get the rest pose, with the arms 8 degrees out from the body. As
// she faces -Z, a positive x turn swings a hanging limb forwards, while a negative one leans the
// torso forwards. Root offsets are not scaled by look.size.
Pose HeroinePoseAt(int f) {
    Pose p;
    p.armL = {0, 0, -8};
    p.armR = {0, 0, 8};
    if (f >= 10 && f <= 26) {  // walk
        // One stride takes 16 frames, so frames 10 and 26 hold the same pose and the walk loops
        // without a jump. At frame 14 the sine is 1: the left leg is 35 degrees forward, the right
        // 35 back, and the arms swing against them. The absolute value lifts her twice per stride.
        const double ph = 2 * kPi * (f - 10) / 16.0, sn = std::sin(ph);
        p.legL.x = 35 * sn;
        p.legR.x = -35 * sn;
        p.armL.x = -30 * sn;
        p.armR.x = 30 * sn;
        p.rootOffset.y = 0.5 * std::abs(sn);
        p.torso = {-6, 6 * sn, 0};
        p.head.y = -4 * sn;
    } else if (f >= 35 && f <= 55) {  // dig: bend down and strike twice
        // The bend rises from 0 to 1 and back, so the dig starts and ends at rest. The strike runs
        // through two full waves and is multiplied by the bend, which fades it out at both ends.
        // At frame 45 the bend is 1 and the strike 0, giving arms at 70 degrees.
        const double t = (f - 35) / 20.0, bend = std::sin(kPi * t);
        const double strike = std::sin(4 * kPi * t);
        p.torso.x = -35 * bend;
        p.armL.x = p.armR.x = 70 * bend + 45 * strike * bend;
        p.armL.z = -8 + 10 * bend;
        p.armR.z = 8 - 10 * bend;
        p.rootOffset.y = -1.2 * bend;
        p.legL.x = p.legR.x = 15 * bend;
        p.head.x = 15 * bend;
    } else if (f >= 60 && f <= 75) {  // victory: a spinning jump, arms up
        const double t = (f - 60) / 15.0;
        const double up = SmoothStep(t * 2);
        p.rootOffset.y = 3.5 * std::sin(kPi * t);
        // A full 360 degrees ends in the same orientation as 0, so the spin exists only in the
        // frames between. Keying just the first and last frame would lose it.
        p.rootTurn.y = 360 * SmoothStep(t);
        p.armL = {0, 0, -8 - 140 * up};
        p.armR = {0, 0, 8 + 140 * up};
        p.legL.x = 25 * std::sin(kPi * t);
        p.legR.x = -10 * std::sin(kPi * t);
        p.head.x = -10 * up;
    } else if (f >= 80 && f <= 89) {  // defeat: she falls on her back
        // Unlike the other moves, this one does not return to rest: t ends at 1 on frame 89,
        // leaving her tipped back by 82 degrees with the hips 3.8 lower.
        const double t = SmoothStep((f - 80) / 9.0);
        p.rootTurn.x = 82 * t;
        p.rootOffset.y = -3.8 * t;
        p.rootOffset.z = 1.5 * t;
        p.armL.z = -8 - 60 * t;
        p.armR.z = 8 + 60 * t;
        p.head.x = 25 * t;
        p.legL.x = 10 * t;
        p.legR.x = 25 * t;
    } else if (f >= 95 && f <= 110) {  // catch, looped: both hands grab forward in turn
        // The loop closes after 15 frames, so frame 110 repeats frame 95. The arms move in
        // opposite phase between 60 and 110 degrees, and the doubled phase gives four small
        // bounces per loop.
        const double ph = 2 * kPi * (f - 95) / 15.0, sn = std::sin(ph);
        p.armL.x = 85 + 25 * sn;
        p.armR.x = 85 - 25 * sn;
        p.torso = {-10, 12 * sn, 0};
        p.rootOffset.y = 0.4 * std::abs(std::sin(2 * ph));
        p.legL.x = 20 * sn;
        p.legR.x = -20 * sn;
    }
    return p;
}

// All seven nodes are added even when the look has no arms, feet or tail. Their meshes then stay
// empty, but the numbering KeyCreature relies on does not shift.
int BuildCreature(Model& model, const CreatureLook& look) {
    const V3 r = look.bodyRadii;
    // Places the body so that the feet end at -feetBelow. With r.y = 4 and feetBelow = 6 it is -6
    // + 3.4 + 0.9 = -1.7. A ghost has no feet to stand on and is centred on the origin.
    const double bodyY = look.ghost ? 0 : -look.feetBelow + r.y * 0.85 + 0.9;
    const int body = model.AddNode("Body", -1, {0, bodyY, 0});
    const int head = model.AddNode("Head", body, {0, r.y * 0.25, 0});
    const int armL = model.AddNode("ArmL", body, {-r.x * 0.8, 0, 0});
    const int armR = model.AddNode("ArmR", body, {r.x * 0.8, 0, 0});
    const int legL = model.AddNode("LegL", body, {-r.x * 0.45, -r.y * 0.6, 0});
    const int legR = model.AddNode("LegR", body, {r.x * 0.45, -r.y * 0.6, 0});
    const int tail = model.AddNode("Tail", body, {0, -r.y * 0.3, r.z * 0.8});

    Mesh& bm = model.nodes[body].mesh;
    AddEllipsoid(bm, r, look.body, {}, 18, 12);
    AddEllipsoid(bm, {r.x * 0.65, r.y * 0.6, r.z * 0.4}, look.belly,
                 Place{{0, -r.y * 0.2, -r.z * 0.68}, {}});
    if (look.wings) {
        AddEllipsoid(bm, {r.x * 0.9, r.y * 0.5, 0.25}, look.accent,
                     Place{{-r.x * 1.2, r.y * 0.2, r.z * 0.3}, EulerDegrees(0, 30, 25)});
        AddEllipsoid(bm, {r.x * 0.9, r.y * 0.5, 0.25}, look.accent,
                     Place{{r.x * 1.2, r.y * 0.2, r.z * 0.3}, EulerDegrees(0, -30, -25)});
    }

    Mesh& hm = model.nodes[head].mesh;
    // The head node has no skull of its own; it carries the face, which lies on the body
    // ellipsoid. The node sits 0.25 r.y up, so an eye is at 0.36, 0.37 and 0.86 of the radii, and
    // the squares add up to about 1, right on the surface. Changing one factor sinks the eyes or
    // makes them float.
    const double eyeZ = -r.z * 0.86, eyeY = r.y * 0.12;
    for (double sx : {-1.0, 1.0}) {
        const V3 eye{sx * r.x * 0.36, eyeY, eyeZ};
        AddEllipsoid(hm, {r.x * 0.2, r.y * 0.24, 0.5}, Colour(255, 255, 255, 0.2), Place{eye, {}},
                     10, 7);
        // The pupil is moved inwards, down and 0.3 forwards, so its front stands 0.7 ahead of the
        // eye's centre and shows through the white, which reaches 0.5.
        AddEllipsoid(hm, {r.x * 0.11, r.y * 0.15, 0.4}, look.eyes,
                     Place{eye + V3{sx * -0.1, -0.1, -0.3}, {}}, 8, 6);
        if (look.mask)
            AddBox(hm, {-r.x * 0.27, -0.35, -0.4}, {r.x * 0.27, 0.35, 0.2}, Colour(30, 20, 40),
                   Place{eye + V3{0, r.y * 0.22, 0.2}, EulerDegrees(0, 0, sx * -12)});
        // Multiplying the x position and the z turn by sx mirrors each ear, and the negative
        // angles lean them outwards.
        switch (look.ears) {
            case CreatureLook::Ears::kRound:
                AddEllipsoid(hm, {r.x * 0.3, r.y * 0.3, 0.5}, look.accent,
                             Place{{sx * r.x * 0.6, r.y * 0.8, 0}, {}});
                break;
            case CreatureLook::Ears::kLong:
                AddEllipsoid(
                    hm, {r.x * 0.16, r.y * 0.55, 0.5}, look.accent,
                    Place{{sx * r.x * 0.35, r.y * 1.1, 0.3}, EulerDegrees(-10, 0, sx * -12)});
                break;
            case CreatureLook::Ears::kPointed:
                // A top radius of 0 and four sides make this cylinder a pyramid.
                AddCylinder(hm, r.x * 0.25, 0, r.y * 0.6, look.accent,
                            Place{{sx * r.x * 0.5, r.y * 0.65, 0}, EulerDegrees(0, 0, sx * -20)},
                            4);
                break;
            case CreatureLook::Ears::kHorns:
                AddCylinder(
                    hm, r.x * 0.13, 0.02, r.y * 0.7, look.accent,
                    Place{{sx * r.x * 0.4, r.y * 0.7, -r.z * 0.2}, EulerDegrees(-15, 0, sx * -30)},
                    8);
                break;
            case CreatureLook::Ears::kAntenna:
                AddCylinder(hm, 0.12, 0.12, r.y * 0.6, look.accent,
                            Place{{sx * r.x * 0.25, r.y * 0.75, 0}, EulerDegrees(0, 0, sx * -20)},
                            6, false);
                // The bulb sits on the stalk's tip: a length of 0.6 r.y leaning 20 degrees moves
                // it about 0.2 r.y outwards and 0.56 r.y up from 0.75 r.y, close to 1.3 r.y.
                AddEllipsoid(hm, {0.45, 0.45, 0.45}, Glow(255, 230, 90),
                             Place{{sx * r.x * 0.25 + sx * r.y * 0.2, r.y * 1.3, 0}, {}});
                break;
            case CreatureLook::Ears::kNone:
                break;
        }
    }
    if (look.snout)
        AddEllipsoid(hm, {r.x * 0.28, r.y * 0.2, r.z * 0.25}, look.belly,
                     Place{{0, -r.y * 0.12, -r.z * 0.95}, {}});
    if (look.beak)
        AddCylinder(hm, r.x * 0.18, 0, r.z * 0.55, Colour(250, 160, 40),
                    Place{{0, -r.y * 0.1, -r.z * 0.9}, EulerDegrees(-90, 0, 0)}, 8);
    // A mouth line under the eyes.
    AddEllipsoid(hm, {r.x * 0.18, 0.16, 0.15}, Colour(90, 30, 40, 0),
                 Place{{0, -r.y * 0.28, -r.z * 0.9}, {}});

    if (look.arms)
        for (int arm : {armL, armR}) {
            const double sx = arm == armL ? -1 : 1;
            AddEllipsoid(model.nodes[arm].mesh, {r.x * 0.22, r.y * 0.25, r.x * 0.22}, look.body,
                         Place{{sx * r.x * 0.28, -r.y * 0.2, -0.2}, {}});
        }
    if (!look.ghost) {
        // Converts the foot height into the leg node's own space by subtracting that node's
        // height. With r.y = 4 and feetBelow = 6 the leg node is at -4.1 and footY is -1.15, so
        // the foot's centre is at -5.25 and its sole, 0.75 lower, at -6.
        const double footY = -look.feetBelow + 0.75 - (bodyY - r.y * 0.6);
        for (int leg : {legL, legR})
            AddEllipsoid(model.nodes[leg].mesh, {r.x * 0.3, 0.75, r.x * 0.38}, look.feet,
                         Place{{0, footY, -0.4}, {}});
    }
    if (look.ghost) {
        // The wisp starts inside the body and tapers downwards and backwards. It hangs on the tail
        // node, so the tail keys sway it, and it takes precedence over look.tail.
        AddCylinder(model.nodes[tail].mesh, r.x * 0.8, 0.2, r.y * 1.6, look.body,
                    Place{{0, r.y * 0.2, -r.z * 0.6}, EulerDegrees(180 - 30, 0, 0)}, 14);
    } else if (look.tail) {
        AddEllipsoid(model.nodes[tail].mesh, {r.x * 0.22, r.x * 0.22, r.z * 0.6}, look.accent,
                     Place{{0, r.y * 0.15, r.z * 0.35}, EulerDegrees(-35, 0, 0)});
    }
    return body;
}

// The root must be the index BuildCreature returned. Nodes with empty meshes are keyed too, so
// every look gets the same set of keys.
void KeyCreature(Model& model, int root, int frame, const Pose& p) {
    SetKey(model, root + kBody, frame, p.rootOffset, p.rootTurn, {1, p.squash, 1});
    SetKey(model, root + kCHead, frame, {}, p.head);
    SetKey(model, root + kCArmL, frame, {}, p.armL);
    SetKey(model, root + kCArmR, frame, {}, p.armR);
    SetKey(model, root + kCLegL, frame, {}, p.legL);
    SetKey(model, root + kCLegR, frame, {}, p.legR);
    SetKey(model, root + kCTail, frame, {}, p.tail);
}

Pose CreaturePoseAt(int f) {
    Pose p;
    if (f <= 16) {  // walk; frame 0 repeats frame 1
        // Frame 0 is clamped to frame 1, and the 15-frame cycle brings frame 16 back to the pose
        // of frame 1.
        const double ph = 2 * kPi * (std::max(f, 1) - 1) / 15.0, sn = std::sin(ph);
        p.legL.x = 35 * sn;
        p.legR.x = -35 * sn;
        p.armL.x = -30 * sn;
        p.armR.x = 30 * sn;
        p.rootOffset.y = 0.7 * std::abs(sn);
        p.rootTurn.z = 6 * sn;
        // The body is flattest, at 0.94, when the legs pass each other and the lift is 0, and
        // regains full height at the top of each hop.
        p.squash = 1 - 0.06 * std::abs(std::cos(ph));
        p.tail.y = 20 * sn;
    } else if (f >= 20 && f <= 30) {  // trapped: flailing arms, shaking
        const double ph = 2 * kPi * (f - 20) / 10.0, sn = std::sin(ph);
        // Both arms stick out sideways and subtract the same wave, so one rises as the other
        // sinks: at a sine of 1 they are at -105 and 45 degrees. The legs kick together, unlike in
        // the walk, and the body rocks at twice the rate.
        p.armL.z = -75 - 30 * sn;
        p.armR.z = 75 - 30 * sn;
        p.rootTurn.z = 10 * std::sin(2 * ph);
        p.head = {0, 0, -8 * sn};
        p.squash = 0.95 + 0.05 * sn;
        p.rootOffset.y = 0.5 * std::abs(sn);
        p.legL.x = 30 * sn;
        p.legR.x = 30 * sn;
        p.tail.y = 40 * sn;
    }
    return p;
}

}  // namespace mediagen
