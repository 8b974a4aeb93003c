// The gallery: full pictures, portraits, placeholders, the cursor, the background and the
// samples that unlock with the treasures.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/mediagen/common.h"
#include "tools/mediagen/font.h"
#include "tools/mediagen/names.h"
#include "tools/mediagen/pictures.h"

namespace mediagen {
namespace {

const char* const kDisplayNames[5] = {"Veko", "Tamsel", "Ludra", "Pirell", "Sylvet"};

TextStyle Title(int size, Rgba colour) {
    TextStyle s;
    s.face = Face::kSerifBold;
    s.pixelSize = size;
    s.color = colour;
    s.outline = 2;
    s.outlineColor = {40, 20, 60, 255};
    return s;
}

// A heroine's picture in a scene of her own, at any size: background, figure, name.
Canvas HeroineScene(int h, int w, int hgt, double figure, bool framed) {
    Canvas c(w, hgt);
    const GirlLook g = HeroineGirl(h);
    DrawLandscape(c, 0, 0, w, hgt, Shade(g.hair, 0.55), Mix(g.dress, {255, 255, 255, 255}, 0.6),
                  Shade(g.trim, 0.8), 300 + h, h == 2);
    Rng rng(400 + h);
    for (int i = 0; i < 30; ++i)
        c.Disc(rng.Range(0, w), rng.Range(0, hgt * 0.5), rng.Range(2, 5),
               Mix(g.trim, {255, 255, 255, 255}, 0.5));
    GirlLook pose = g;
    pose.armUp = (h % 2) ? 1.0 : 0.5;
    DrawGirl(c, w / 2.0, hgt * 0.52, hgt * figure, pose);
    if (framed) c.FrameRect(0, 0, w, hgt, std::max(4, w / 90), g.trim);
    DrawTextCentered(c, w / 2, hgt - hgt / 14, kDisplayNames[h],
                     Title(std::max(20, hgt / 14), {255, 250, 235, 255}));
    return c;
}

void WriteFullPicture(int h) {
    const bool landscape = h == 2;
    const int w = landscape ? 1100 : 800, hgt = landscape ? 800 : 1100;
    WritePicture(std::string("cgmode\\") + kHeroineNames[h] + ".png",
                 HeroineScene(h, w, hgt, landscape ? 0.8 : 0.75, true));
}

// The portraits: a close-up of her face and shoulders; the black-and-white one for a heroine
// whose pictures are only partly unlocked.
void WritePortraits(int h) {
    Canvas c(200, 200);
    const GirlLook g = HeroineGirl(h);
    c.VerticalGradient(0, 0, 200, 200, Mix(g.dress, {255, 255, 255, 255}, 0.5), Shade(g.hair, 0.7));
    DrawGirl(c, 100, 175, 330, g);
    c.FrameRect(0, 0, 200, 200, 5, g.trim);
    TextStyle s = Title(22, {255, 255, 255, 255});
    DrawTextCentered(c, 100, 190, kDisplayNames[h], s);
    const std::string base = std::string("cgmode\\") + kHeroineNames[h];
    WritePicture(base + "kao.png", c);
    WritePicture(base + "kaobw.png", c.Grayscale());
}

// Placeholders: a Pobbin peeking out with a question mark, one colour each.
void WritePlaceholders() {
    const Rgba colours[5] = {{235, 120, 150, 255},
                             {120, 200, 120, 255},
                             {130, 150, 240, 255},
                             {240, 190, 90, 255},
                             {190, 140, 230, 255}};
    for (int i = 0; i < 5; ++i) {
        Canvas c(200, 200, {40, 36, 70, 255});
        c.FrameRect(0, 0, 200, 200, 5, {110, 100, 150, 255});
        DrawCritter(c, 100, 120, 55, colours[i], false);
        TextStyle s = Title(60, {255, 255, 255, 255});
        DrawTextCentered(c, 100, 62, "?", s);
        char name[40];
        std::snprintf(name, sizeof name, "cgmode\\pobbkao%02d.png", i + 1);
        WritePicture(name, c);
    }
}

// The cursor: an arrow pointing up (the gallery turns it for the side places).
void WriteCursor() {
    Canvas c(40, 40, {0, 0, 0, 0});
    c.Polygon({20, 2, 38, 22, 27, 22, 27, 38, 13, 38, 13, 22, 2, 22}, {120, 40, 0, 255});
    c.Polygon({20, 6, 34, 20, 24, 20, 24, 35, 16, 35, 16, 20, 6, 20}, {255, 220, 60, 255});
    c.KeyTransparentToMagenta();
    WritePicture("cgmode\\cursor.png", c);
}

// The gallery background: frames under the five portrait places, the caption in the free
// bottom-left corner and the back entry's plate just right of where the gallery's cursor points
// at it (an arrow turned to point right, its tip at x 620, y 535).
void WriteBackground() {
    Canvas c(800, 600);
    c.VerticalGradient(0, 0, 800, 600, {60, 30, 90, 255}, {20, 10, 40, 255});
    for (int y = 0; y < 600; y += 40)
        for (int x = (y / 40 % 2) * 40; x < 800; x += 80)
            c.FillRect(x, y, x + 40, y + 40, {70, 40, 100, 255});
    const int places[5][2] = {{50, 35}, {300, 35}, {550, 35}, {150, 285}, {450, 285}};
    for (const auto& p : places) {
        c.RoundRect(p[0] - 10, p[1] - 10, p[0] + 210, p[1] + 210, 12, {255, 210, 90, 255});
        c.RoundRect(p[0] - 5, p[1] - 5, p[0] + 205, p[1] + 205, 8, {30, 20, 50, 255});
    }
    TextStyle title = Title(40, {255, 240, 200, 255});
    DrawText(c, 40, 570, "GALLERY", title);
    TextStyle back = Title(30, {255, 255, 255, 255});
    c.RoundRect(630, 512, 750, 558, 10, {90, 40, 120, 255});
    DrawTextCentered(c, 690, 546, "BACK", back);
    WritePicture("cgmode\\cgbg.png", c);
}

// Samples by level: 00 locked, 01 to 03 a sketch coming into colour, 04 the finished picture,
// 05 the sparkling overlay that fades in over 04.
void WriteSamples(int h) {
    const bool landscape = h == 2;
    const int w = landscape ? 500 : 364, hgt = landscape ? 364 : 500;
    const Canvas full = HeroineScene(h, w, hgt, 0.85, true);
    for (int level = 0; level <= 5; ++level) {
        Canvas c = full;
        if (level == 0) {
            c = full.Grayscale();
            for (int y = 0; y < hgt; ++y)
                for (int x = 0; x < w; ++x)
                    c.Set(x, y, Shade(c.Get(x, y), 0.25));
            DrawTextCentered(c, w / 2, hgt / 2 + 30, "?", Title(110, {255, 255, 255, 255}));
            DrawTextCentered(c, w / 2, hgt - 40, "Find her treasures",
                             Title(20, {230, 230, 255, 255}));
        } else if (level < 4) {
            const Canvas grey = full.Grayscale();
            const double colour = (level - 1) / 3.0;
            for (int y = 0; y < hgt; ++y)
                for (int x = 0; x < w; ++x)
                    c.Set(x, y, Mix(grey.Get(x, y), full.Get(x, y), colour));
            char text[32];
            std::snprintf(text, sizeof text, "%d / 4", level);
            DrawText(c, 12, 34, text, Title(24, {255, 255, 255, 255}));
        } else if (level == 5) {
            Rng rng(500 + h);
            for (int i = 0; i < 60; ++i) {
                const double x = rng.Range(0, w), y = rng.Range(0, hgt), r = rng.Range(2, 6);
                c.Line(x - 3 * r, y, x + 3 * r, y, r / 2, {255, 255, 220, 255});
                c.Line(x, y - 3 * r, x, y + 3 * r, r / 2, {255, 255, 220, 255});
            }
            DrawTextCentered(c, w / 2, 60, "COMPLETE!", Title(40, {255, 220, 80, 255}));
        }
        char name[64];
        std::snprintf(name, sizeof name, "cgmode\\%s_sam%02d.png", kHeroineNames[h], level);
        WritePicture(name, c);
    }
}

}  // namespace

std::vector<std::function<void()>> GalleryPictureJobs() {
    std::vector<std::function<void()>> jobs;
    for (int h = 0; h < 5; ++h) {
        jobs.push_back([h] { WriteFullPicture(h); });
        jobs.push_back([h] {
            WritePortraits(h);
            WriteSamples(h);
        });
    }
    jobs.push_back([] {
        WritePlaceholders();
        WriteCursor();
        WriteBackground();
    });
    return jobs;
}

}  // namespace mediagen
