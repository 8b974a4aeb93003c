// Files. Game paths use backslashes ("media\bgm\title.mp3"); the engine turns them into '/'
// and keeps every name byte-exact.
#pragma once

#include <string>

// Non-zero when the file exists.
int FileExist(const char* path);
// Renames `from` to `to`; does nothing when `to` exists.
void MoveFileTo(const char* from, const char* to);

namespace engine {
// The game path as a path of this system.
std::string HostPath(const char* path);
}  // namespace engine
