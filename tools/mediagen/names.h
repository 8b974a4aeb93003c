// The names table: every file of the media set with what the game expects of it. The
// generator writes these files and the media test checks them, so both read this one table.
#pragma once

#include <string>
#include <vector>

namespace mediagen {

enum class MediaKind { kModel, kPicture, kSound, kMusic, kMovie };

struct MediaFile {
    std::string path;  // relative to "media\", with the game's backslashes
    MediaKind kind;
    int width = 0, height = 0;  // pictures: the size the game draws or cuts
    int minFrames = 0;          // models: the animation must reach this frame
};

// Every file, in a fixed order.
const std::vector<MediaFile>& AllMediaFiles();
// The entries of one kind, in table order.
std::vector<MediaFile> MediaFilesOf(MediaKind kind);
// The size of a picture of the table; throws when the name is not a picture of the table.
const MediaFile& FindMedia(const std::string& path);

// Names shared by generator and tests.
extern const char* const kBalloonNames[16];  // balloon names of types 1 to 16
extern const char* const kHeroineNames[5];   // gallery heroines veko .. sylvet
extern const char* const kSoundFiles[14];    // sounds 1 to 14, by sound number

}  // namespace mediagen
