// The rigs shared by the character models: the heroine's figure and the enemy creatures.
#pragma once

#include <functional>

#include "tools/mediagen/xmodel.h"

namespace mediagen {

// Joint angles in degrees (rotation about x, then y, then z) and offsets of one frame.
struct Pose {
    V3 rootOffset, rootTurn;
    V3 torso, head, armL, armR, legL, legR, tail;
    double squash = 1;  // vertical scale of the whole figure
};

struct HeroineLook {
    Material skin, hair, dress, trim, shoes, eyes;
    bool powered = false;
    double size = 1;  // 1: 16 units tall, feet 11 units below the origin
};

// Adds the heroine's nodes under `parent` (or as the root) and returns the root node.
int BuildHeroine(Model& model, const HeroineLook& look, int parent = -1, V3 offset = {});
// Writes pose keys for the heroine rig built at `root` into frame `frame`.
void KeyHeroine(Model& model, int root, int frame, const Pose& pose);

// Poses of the heroine's animation ranges: idle at 1, walk 10-26, dig 35-55, victory 60-75,
// defeat 80-89, catch 95-110.
Pose HeroinePoseAt(int frame);

struct CreatureLook {
    Material body, belly, feet, eyes, accent;
    V3 bodyRadii{4, 4, 3.6};
    double feetBelow = 5;  // the model origin stands this far above the floor
    enum class Ears { kNone, kRound, kLong, kPointed, kHorns, kAntenna } ears = Ears::kNone;
    bool wings = false, tail = false, snout = false, beak = false, arms = true, mask = false;
    bool ghost = false;  // floats, no feet, a wavy tail
};

int BuildCreature(Model& model, const CreatureLook& look);
void KeyCreature(Model& model, int root, int frame, const Pose& pose);
// Walk 1-16 looped, trapped 20-30 looped; frame 0 equals frame 1.
Pose CreaturePoseAt(int frame);

}  // namespace mediagen
