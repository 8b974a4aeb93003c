/*
 * Holds the default text of two tuning files and writes both into the root folder. Each text is
 * one string joined from adjacent literals, so the line breaks in the files come only from the \n
 * at the end of each piece. In the speed table a row's position decides its actor type, so
 * inserting or removing a data row shifts all the types after it. By the units given there, a step
 * of 1.0 at 60 frames a second is 60 units, or three maze cells, a second.
 */
#include "tools/mediagen/tuning.h"

#include <string>

#include "tools/mediagen/common.h"

namespace mediagen {
namespace {

// Lines starting with "/" are comments; data line k is actor type k (26 lines, types 0-25).
const char* const kSpeedText =
    "// speed.txt: movement speeds of the actor types, in world units per frame at 60 frames a\n"
    "// second (a maze cell is 20 units; movement scales them to the measured frame rate).\n"
    "// One line of three numbers per actor type, in type order from 0; comment lines start\n"
    "// with a slash and blank lines are skipped. Columns:\n"
    "//   normal: walking step (the heroine's step; an enemy's step while it wanders or chases)\n"
    "//   fast:   an alerted enemy's step; on the heroine's line, her step with the speed-up\n"
    "//   flee:   a fleeing enemy's step (not read on the heroine's line)\n"
    "// normal fast flee\n"
    "1.0 2.0 1.0\n"
    "// 1 Pobbin\n"
    "0.4 0.6 1.0\n"
    "// 2 Tasker\n"
    "0.5 0.7 1.1\n"
    "// 3 Lindle\n"
    "0.4 0.6 1.0\n"
    "// 4 Razzek\n"
    "0.3 0.35 1.0\n"
    "// 5 Slinko, the hurry chaser\n"
    "0.5 0.5 0.5\n"
    "// 6 Wozzel\n"
    "0.4 0.6 1.2\n"
    "// 7 Hemsby\n"
    "0.8 1.0 2.0\n"
    "// 8 Brakko\n"
    "0.5 0.7 1.1\n"
    "// 9 Fennic\n"
    "0.9 1.1 2.2\n"
    "// 10 Quimby\n"
    "0.5 0.7 1.1\n"
    "// 11 Nuffle\n"
    "0.9 1.1 1.6\n"
    "// 12 impostor Pobbin\n"
    "0.6 0.8 1.0\n"
    "// 13 impostor Tasker\n"
    "0.7 0.9 1.1\n"
    "// 14 impostor Wozzel\n"
    "0.6 0.8 1.2\n"
    "// 15 impostor Hemsby\n"
    "1.0 1.2 2.4\n"
    "// 16 impostor Lindle\n"
    "0.6 0.8 1.2\n"
    "// 17 to 25: the Razzek brothers 2 to 10\n"
    "0.3 0.35 1.0\n"
    "0.3 0.35 1.0\n"
    "0.4 0.45 1.0\n"
    "0.4 0.45 1.0\n"
    "0.4 0.45 1.0\n"
    "0.5 0.55 1.0\n"
    "0.5 0.55 1.0\n"
    "0.5 0.55 1.0\n"
    "0.5 0.55 1.0\n";

// Here a value is found by its key, not by its position as in the speed table, so a key must keep
// its exact spelling, "emmissions" included. Dropping the \n after a value would run the next
// comment line into it.
const char* const kParticleText =
    "// particle.txt: the burst of sparkles around the heroine when she transforms.\n"
    "// Read again at every transformation; a line is a key and a number, comment lines start\n"
    "// with a slash, keys may be written in any case, a missing key keeps its last value.\n"
    "// frequency: how many particles the emitter makes (a whole number)\n"
    "frequency 1000\n"
    "// radius: the size of the emitter around her\n"
    "radius 3.0\n"
    "// velocity: how fast new particles leave the emitter\n"
    "velocity 0.002\n"
    "// speed: how fast the particles move on\n"
    "speed 0.015\n"
    "// gravity: pull on the particles (negative rises)\n"
    "gravity -5.0\n"
    "// life: how long a particle lives (a whole number)\n"
    "life 50\n"
    "// emmissions: particles emitted per frame (a whole number; the key is spelled so)\n"
    "emmissions 30\n"
    "// angle: degrees the emitter spins each frame\n"
    "angle 2.5\n";

}  // namespace

// The two writes do not depend on each other, so their order is free. The texts go out as they
// stand, comment lines included, so a changed default needs its explanation changed in the same
// string.
void WriteTuningFiles() {
    WriteText(RootPath("speed.txt"), kSpeedText);
    WriteText(RootPath("particle.txt"), kParticleText);
}

}  // namespace mediagen
