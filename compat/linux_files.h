#pragma once
// Small readers for the text files of /proc and /sys. A file that cannot be read reads as empty,
// since most of what the live report asks for is optional on a given machine.
#include <cstdint>
#include <string>
#include <vector>

namespace linux_files {

// The whole file; empty when it cannot be read.
std::string ReadText(const std::string& path);
// The file's first line without surrounding white space.
std::string ReadLine(const std::string& path);
std::vector<std::string> ReadLines(const std::string& path);
// A hexadecimal number such as sysfs's "0x8086"; 0 when absent or unreadable.
std::uint32_t ReadHex(const std::string& path);
// The entries of a directory (without "." and ".."), sorted; empty when it cannot be listed.
std::vector<std::string> ListDirectory(const std::string& path);
// The last path component of a symbolic link's target ("" when `path` is no link).
std::string LinkName(const std::string& path);
bool Exists(const std::string& path);
// The absolute path with every link resolved; `path` itself when it cannot be resolved.
std::string RealPath(const std::string& path);
std::string Trim(const std::string& text);

}  // namespace linux_files
