// Movement speeds per actor type: built-in defaults, replaced at start-up from "speed.txt".
#pragma once

// Steps in world units per frame at 60 frames a second.
struct SpeedTableEntry {
    float normalSpeed;  // walking step; SpawnActor copies it into the actor
    float fastSpeed;    // alerted enemy; for the heroine (entry 0) her speed-up step
    float fleeSpeed;    // fleeing enemy; entry 0's has no reader
};

inline constexpr int kSpeedTableSize = 30;
// "speed.txt" fills entries 0 to 25 at most; the items' and type 26's entries stay 0.
inline constexpr int kSpeedFileEntries = 26;

// Indexed by ActorType.
extern SpeedTableEntry g_SpeedTable[kSpeedTableSize];

// Start-up initialiser (it runs before the program's entry point): writes the 30 defaults.
void InitSpeedTableDefaults();

// Called once by RunGame after ParseStageTables: replaces entries from "speed.txt" in the current
// directory, data line k giving entry k. A missing file keeps the defaults.
void LoadSpeedTable();

// LoadSpeedTable on a file of another name.
void LoadSpeedTableFromFile(const char* path);
