#include "stage/speed_table.h"

#include <cmath>
#include <cstdio>

#include "engine/files.h"

SpeedTableEntry g_SpeedTable[kSpeedTableSize];

namespace {

constexpr SpeedTableEntry kDefaultSpeeds[kSpeedTableSize] = {
    {1.0f, 2.0f, 1.0f},   // 0 heroine
    {0.4f, 0.6f, 1.0f},   // 1
    {0.5f, 0.7f, 1.1f},   // 2
    {0.4f, 0.6f, 1.0f},   // 3
    {0.3f, 0.35f, 1.0f},  // 4
    {0.5f, 0.5f, 0.5f},   // 5 hurry chaser
    {0.4f, 0.6f, 1.2f},   // 6
    {0.8f, 1.0f, 2.0f},   // 7
    {0.5f, 0.7f, 1.1f},   // 8
    {0.9f, 1.1f, 2.2f},   // 9
    {0.5f, 0.7f, 1.1f},   // 10
    {0.9f, 1.1f, 1.6f},   // 11
    {0.6f, 0.8f, 1.0f},   // 12
    {0.7f, 0.9f, 1.1f},   // 13
    {0.6f, 0.8f, 1.2f},   // 14
    {1.0f, 1.2f, 2.4f},   // 15
    {0.6f, 0.8f, 1.2f},   // 16
    {0.3f, 0.35f, 1.0f},  // 17
    {0.3f, 0.35f, 1.0f},  // 18
    {0.4f, 0.45f, 1.0f},  // 19
    {0.4f, 0.45f, 1.0f},  // 20
    {0.4f, 0.45f, 1.0f},  // 21
    {0.5f, 0.55f, 1.0f},  // 22
    {0.5f, 0.55f, 1.0f},  // 23
    {0.5f, 0.55f, 1.0f},  // 24
    {0.5f, 0.55f, 1.0f},  // 25
    {0.0f, 0.0f, 0.0f},   // 26, no actor type
    {0.0f, 0.0f, 0.0f},   // 27 power-up
    {0.0f, 0.0f, 0.0f},   // 28 treasure
    {0.0f, 0.0f, 0.0f},   // 29 speed-up
};

// The table holds its defaults before anything at start-up reads it.
[[maybe_unused]] const bool kDefaultsWritten = (InitSpeedTableDefaults(), true);

// Lines starting with a newline are blank; "\r\n" counts as a newline too, so that a file saved
// with Windows line ends reads as it would in the text mode it was written for.
bool IsSkippedLine(const char* line) {
    if (line[0] == '\0' || line[0] == '\n' || line[0] == '/') return true;
    return line[0] == '\r' && (line[1] == '\n' || line[1] == '\0');
}

// A field takes a parsed value only when it is a finite number, so that no "nan" or "inf" text can
// reach the movement code.
void TakeIfFinite(float& field, float value) {
    if (std::isfinite(value)) field = value;
}

// "%f %f %f": the values that parse replace their fields, the rest keep theirs.
void ParseSpeedLine(const char* line, SpeedTableEntry& entry) {
    float values[3] = {0.0f, 0.0f, 0.0f};
    const int parsed = std::sscanf(line, "%f %f %f", &values[0], &values[1], &values[2]);
    if (parsed >= 1) TakeIfFinite(entry.normalSpeed, values[0]);
    if (parsed >= 2) TakeIfFinite(entry.fastSpeed, values[1]);
    if (parsed >= 3) TakeIfFinite(entry.fleeSpeed, values[2]);
}

}  // namespace

void InitSpeedTableDefaults() {
    for (int i = 0; i < kSpeedTableSize; ++i)
        g_SpeedTable[i] = kDefaultSpeeds[i];
}

void LoadSpeedTable() {
    LoadSpeedTableFromFile("speed.txt");
}

void LoadSpeedTableFromFile(const char* path) {
    std::FILE* file = engine::OpenFileStream(path, engine::kMaxTextTableFileBytes);
    if (file == nullptr) return;
    // A line longer than the buffer is continued by the next read, which counts as a line of its
    // own.
    char line[1024];
    int entry = 0;
    while (entry < kSpeedFileEntries && std::fgets(line, sizeof line, file) != nullptr) {
        if (IsSkippedLine(line)) continue;
        ParseSpeedLine(line, g_SpeedTable[entry]);
        ++entry;
    }
    std::fclose(file);
}
