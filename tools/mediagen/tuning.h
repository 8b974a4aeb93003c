// The tuning files of the game's working folder, "speed.txt" and "particle.txt", with the
// default values and comment lines that explain them.
#pragma once

namespace mediagen {

void WriteTuningFiles();

}  // namespace mediagen
