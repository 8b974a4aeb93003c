// The pictures of the media set, and the contact sheet that shows them all at a glance.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/mediagen/canvas.h"

namespace mediagen {

// The jobs that write every picture under media/.
std::vector<std::function<void()>> PictureJobs();
// Writes one PNG of all pictures written so far at reduced size.
void WriteContactSheet(const std::filesystem::path& file);

// Shared by the picture writers: writes the picture under its game path, checks its size
// against the names table and keeps a thumbnail for the contact sheet.
void WritePicture(const std::string& gamePath, const Canvas& canvas, bool withAlpha = false);

// A heroine drawn in 2D: centre of the figure, its height in pixels, and her colours.
struct GirlLook {
    Rgba hair, dress, trim, skin{255, 222, 200, 255}, eyes{60, 110, 70, 255};
    bool ponytails = true, crown = false;
    double armUp = 0;  // 0 arms down .. 1 one arm waving high
};
void DrawGirl(Canvas& canvas, double cx, double cy, double height, const GirlLook& look);
// A round enemy creature in 2D.
void DrawCritter(Canvas& canvas, double cx, double cy, double radius, Rgba body, bool angry);
// Backgrounds: a sky gradient with soft clouds, rolling hills and a sprinkle of stars.
void DrawLandscape(Canvas& canvas, int x0, int y0, int x1, int y1, Rgba skyTop, Rgba skyBottom,
                   Rgba hills, uint32_t seed, bool stars = false);
GirlLook HeroineGirl(int h);        // the five gallery heroines, veko .. sylvet
void AddStarShape(Canvas& canvas);  // a gold star filling a 32 x 32 picture

// Jobs of the separate picture groups.
std::vector<std::function<void()>> HudPictureJobs();
std::vector<std::function<void()>> StoryPictureJobs();
std::vector<std::function<void()>> GalleryPictureJobs();

}  // namespace mediagen
