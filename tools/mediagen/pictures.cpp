/*
 * Checks a finished picture against the names table, saves it as PNG and keeps a reduced copy,
 * then lays the copies out on one sheet with a text index beside it. PictureJobs only gathers the
 * jobs of three picture groups; the writers hand their canvases to WritePicture, which fills two
 * maps shared behind one lock. WriteContactSheet reads those maps, so it has to run after the jobs
 * whose pictures it should show. The remaining functions are drawing helpers for the writers,
 * painting back to front on the caller's canvas.
 */
#include "tools/mediagen/pictures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>

#include "tools/mediagen/common.h"
#include "tools/mediagen/font.h"
#include "tools/mediagen/names.h"

namespace mediagen {
namespace {

constexpr int kThumbW = 160, kThumbH = 120;

// Guards both maps below, which picture jobs on different threads may fill at the same time.
std::mutex g_thumbLock;
std::map<std::string, Canvas> g_thumbs;  // by game path: a fixed order whatever the threads
std::map<std::string, std::pair<int, int>> g_sizes;  // full size of each picture

// The smaller of the two ratios keeps the proportions and makes both sides fit: 1024 x 512 becomes
// 160 x 80. Small pictures are enlarged, so 32 x 32 becomes 120 x 120. The lower bound of 1 keeps
// a very long, thin picture from losing a side.
Canvas Thumbnail(const Canvas& c) {
    const double s = std::min(double(kThumbW) / c.Width(), double(kThumbH) / c.Height());
    const int w = std::max(1, int(c.Width() * s)), h = std::max(1, int(c.Height() * s));
    return c.Scaled(w, h);
}

}  // namespace

void WritePicture(const std::string& gamePath, const Canvas& canvas, bool withAlpha) {
    const MediaFile& entry = FindMedia(gamePath);
    // A wrong size throws before the file or the maps are touched, so such a picture leaves no
    // trace on the sheet.
    if (entry.width != canvas.Width() || entry.height != canvas.Height())
        throw std::runtime_error("picture size differs from the names table: " + gamePath);
    WritePng(MediaPath(gamePath), canvas, withAlpha);
    // Scaled before the lock is taken, so that threads wait for each other only during the two map
    // writes.
    Canvas thumb = Thumbnail(canvas);
    std::lock_guard<std::mutex> lock(g_thumbLock);
    // A second write under the same path replaces the thumbnail instead of adding a cell.
    g_thumbs[gamePath] = std::move(thumb);
    g_sizes[gamePath] = {canvas.Width(), canvas.Height()};
}

void WriteContactSheet(const std::filesystem::path& file) {
    std::lock_guard<std::mutex> lock(g_thumbLock);
    const int columns = 10, cellW = kThumbW + 8, cellH = kThumbH + 22;
    // Rounds up so that a part-filled last row still gets its space: 41 pictures need (41 + 9) /
    // 10 = 5 rows.
    const int rows = (int(g_thumbs.size()) + columns - 1) / columns;
    Canvas sheet(columns * cellW, rows * cellH, {40, 40, 48, 255});
    TextStyle label;
    label.face = Face::kSans;
    label.pixelSize = 10;
    label.color = {230, 230, 230, 255};
    int i = 0;
    std::string index;
    for (const auto& [path, thumb] : g_thumbs) {
        // Cells fill row by row, with a margin of 4 pixels: i = 23 is column 3 of row 2, at x 3 *
        // 168 + 4 = 508 and y 2 * 142 + 4 = 288.
        const int x = (i % columns) * cellW + 4, y = (i / columns) * cellH + 4;
        // Checkerboard under the picture so that magenta keys and alpha read as such.
        for (int yy = 0; yy < thumb.Height(); ++yy)
            for (int xx = 0; xx < thumb.Width(); ++xx)
                sheet.Set(x + xx, y + yy,
                          ((xx / 6 + yy / 6) % 2) ? Rgba{90, 90, 90, 255} : Rgba{60, 60, 60, 255});
        sheet.Paste(thumb, x, y);
        // DejaVu has no Japanese glyphs: the label is the picture's number in the index file
        // beside the sheet, and the ASCII part of its name.
        std::string ascii;
        for (char ch : path.substr(
                 path.find_last_of('\\') == std::string::npos ? 0 : path.find_last_of('\\') + 1))
            if (static_cast<unsigned char>(ch) < 0x80) ascii += ch;
        DrawText(sheet, x, y + kThumbH + 13, std::to_string(i + 1) + " " + ascii, label);
        // Tab-separated: number, game path, full size. The number comes from the same i as the
        // label, and the size was stored under the same lock as the thumbnail, so the lookup finds
        // an entry.
        index += std::to_string(i + 1) + "\t" + path + "\t" + std::to_string(g_sizes[path].first) +
                 "x" + std::to_string(g_sizes[path].second) + "\n";
        ++i;
    }
    WritePng(file, sheet, false);
    std::filesystem::path indexFile = file;
    // Changes the local copy of the path, so the index gets the sheet's name with .txt at the end.
    WriteText(indexFile.replace_extension(".txt"), index);
}

// Nothing is drawn here; the caller decides when and on which threads the jobs run.
std::vector<std::function<void()>> PictureJobs() {
    std::vector<std::function<void()>> jobs = HudPictureJobs();
    for (auto& j : StoryPictureJobs())
        jobs.push_back(std::move(j));
    for (auto& j : GalleryPictureJobs())
        jobs.push_back(std::move(j));
    return jobs;
}

// ---------------------------------------------------------------- shared drawing

void DrawLandscape(Canvas& c, int x0, int y0, int x1, int y1, Rgba top, Rgba bottom, Rgba hills,
                   uint32_t seed, bool stars) {
    // Each later layer covers the earlier ones: sky, stars, clouds, far hills, near hills.
    c.VerticalGradient(x0, y0, x1, y1, top, bottom);
    const int w = x1 - x0, h = y1 - y0;
    Rng rng(seed);
    // One star for each 900 pixels, 533 on an 800 x 600 picture, all in the upper 60 percent. Only
    // the stars draw from rng, so switching them on leaves clouds and hills unchanged.
    if (stars)
        for (int i = 0; i < w * h / 900; ++i) {
            const double sx = x0 + rng.Uniform() * w, sy = y0 + rng.Uniform() * h * 0.6;
            c.Disc(sx, sy, rng.Range(0.6, 1.8), {255, 255, 230, 255});
        }
    // Soft clouds from noise in the upper half.
    for (int y = y0; y < y0 + h * 6 / 10; ++y)
        for (int x = x0; x < x1; ++x) {
            const double n = Fbm2((x - x0) / 90.0, (y - y0) / 45.0, seed, 4);
            // Noise up to 0.58 stays clear sky; 0.7 gives 0.12 * 4 * 0.75 = 0.36, and no cloud
            // gets denser than 0.75.
            const double a = Clamp01((n - 0.58) * 4) * 0.75;
            if (a > 0) c.Blend(x, y, {255, 255, 255, 255}, a);
        }
    // Two ranges of hills, the far one paler.
    for (int layer = 0; layer < 2; ++layer) {
        const Rgba col = layer == 0 ? Mix(hills, bottom, 0.45) : hills;
        const double base = y0 + h * (layer == 0 ? 0.62 : 0.74);
        for (int x = x0; x < x1; ++x) {
            const double n = Fbm2((x - x0) / (layer ? 160.0 : 110.0), layer * 7.0, seed + 9, 3);
            // One noise value a column sets the ridge height. At 600 pixels high the far range
            // starts from row 372, the near one from 444, and noise of 1 lifts either by 96.
            const int top = int(base - h * 0.16 * n);
            for (int y = std::max(y0, top); y < y1; ++y)
                c.Set(x, y, Shade(col, 1.0 - 0.25 * (y - top) / double(std::max(1, y1 - top))));
        }
    }
}

GirlLook HeroineGirl(int h) {
    GirlLook g;
    switch (h) {
        case 0:
            g.hair = {80, 190, 110, 255};
            g.dress = {220, 60, 70, 255};
            g.trim = {255, 220, 120, 255};
            break;
        case 1:
            g.hair = {80, 140, 235, 255};
            g.dress = {245, 245, 255, 255};
            g.trim = {90, 120, 220, 255};
            g.ponytails = false;
            break;
        case 2:
            g.hair = {150, 80, 200, 255};
            g.dress = {50, 40, 70, 255};
            g.trim = {240, 200, 80, 255};
            g.crown = true;
            break;
        case 3:
            g.hair = {250, 220, 110, 255};
            g.dress = {250, 150, 190, 255};
            g.trim = {255, 255, 255, 255};
            g.ponytails = false;
            break;
        // Takes heroine 4 and also any number outside 0 to 4.
        default:
            g.hair = {240, 120, 60, 255};
            g.dress = {60, 110, 220, 255};
            g.trim = {255, 255, 255, 255};
            break;
    }
    return g;
}

void DrawGirl(Canvas& c, double cx, double cy, double height, const GirlLook& g) {
    const double u = height / 100.0;  // the figure is 100 units tall, centred on cy
    const double top = cy - 50 * u;
    // X counts units from the centre line, Y from the top of the figure. With height 330 and
    // centre (200, 360), u is 3.3 and the top is 195, so X(-6) is 180.2 and Y(22) is 267.6.
    auto X = [&](double v) { return cx + v * u; };
    auto Y = [&](double v) { return top + v * u; };
    // Hair behind, tails.
    if (g.ponytails) {
        // Twin tails tied high, hanging in tapered locks.
        for (double s : {-1.0, 1.0}) {
            c.Polygon({X(17 * s), Y(10), X(29 * s), Y(16), X(31 * s), Y(34), X(25 * s), Y(52),
                       X(21 * s), Y(40), X(17 * s), Y(22)},
                      Shade(g.hair, 0.85));
            c.ShadedBall(X(24 * s), Y(26), 6.5 * u, 15 * u, g.hair);
        }
    } else {
        c.ShadedBall(X(0), Y(30), 21 * u, 26 * u, g.hair);
    }
    // Legs and shoes.
    for (double s : {-1.0, 1.0}) {
        c.Line(X(6 * s), Y(70), X(7 * s), Y(93), 6 * u, {250, 250, 250, 255});
        c.ShadedBall(X(8 * s), Y(95), 6 * u, 3.5 * u, {200, 40, 60, 255});
    }
    // Dress: a bell from the waist.
    c.Polygon({X(-7), Y(46), X(7), Y(46), X(22), Y(76), X(-22), Y(76)}, g.dress);
    c.RoundRect(X(-23), Y(73), X(23), Y(78), 2 * u, g.trim);
    c.ShadedBall(X(0), Y(47), 9 * u, 11 * u, g.dress);
    // Arms.
    c.Line(X(-9), Y(42), X(-16), Y(60), 4.5 * u, g.skin);
    c.Disc(X(-16), Y(61), 3 * u, g.skin);
    // Exactly 0 takes the hanging arm below. Otherwise the hand rises with the value: 0.5 puts it
    // at unit 40, 1 at unit 20, level with the face.
    if (g.armUp > 0) {
        const double ax = 22, ay = 60 - 40 * g.armUp;
        c.Line(X(9), Y(42), X(ax), Y(ay), 4.5 * u, g.skin);
        c.Disc(X(ax), Y(ay), 3 * u, g.skin);
    } else {
        c.Line(X(9), Y(42), X(16), Y(60), 4.5 * u, g.skin);
        c.Disc(X(16), Y(61), 3 * u, g.skin);
    }
    c.Disc(X(0), Y(38), 3.5 * u, g.trim);
    // Head, hair cap, face.
    c.FillRect(int(X(-3)), int(Y(34)), int(X(3)), int(Y(40)), Shade(g.skin, 0.9));  // neck
    // The head hides the top of the neck, the hair then covers the crown of the head, and the face
    // goes on last so that the fringe cannot cover the eyes.
    c.ShadedBall(X(0), Y(22), 17 * u, 16 * u, g.skin);
    c.Ellipse(X(0), Y(12), 18.5 * u, 9.5 * u, g.hair);
    // Bangs: a fringe of points over the forehead, and locks framing the face.
    c.Polygon({X(-17), Y(12), X(-13), Y(21), X(-9), Y(15), X(-5), Y(20), X(-1), Y(15), X(3),
               Y(20),  X(7),  Y(15),  X(11), Y(20), X(14), Y(15), X(17), Y(21), X(17), Y(11)},
              g.hair);
    c.Polygon({X(-18), Y(14), X(-8), Y(12), X(-14), Y(30)}, g.hair);
    c.Polygon({X(18), Y(14), X(8), Y(12), X(14), Y(30)}, g.hair);
    c.Ellipse(X(-6), Y(9), 6 * u, 2 * u, Mix(g.hair, {255, 255, 255, 255}, 0.35));  // shine
    for (double s : {-1.0, 1.0}) {
        c.Ellipse(X(6 * s), Y(24), 2.6 * u, 3.8 * u, g.eyes);
        c.Disc(X(6 * s - 0.8 * u), Y(22.6), 0.9 * u, {255, 255, 255, 255});
        c.Ellipse(X(10 * s), Y(29), 2.6 * u, 1.3 * u, {255, 160, 170, 200});
    }
    c.Ellipse(X(0), Y(31), 2.2 * u, 1.0 * u, {200, 70, 80, 255});
    // A crown replaces the ball of trim colour at the side. Its tips reach unit -4, so a crowned
    // figure stands slightly taller than the height asked for.
    if (g.crown)
        c.Polygon({X(-8), Y(6), X(-8), Y(-2), X(-4), Y(3), X(0), Y(-4), X(4), Y(3), X(8), Y(-2),
                   X(8), Y(6)},
                  {250, 210, 70, 255});
    else
        c.ShadedBall(X(14), Y(9), 5 * u, 3.5 * u, g.trim);
}

void DrawCritter(Canvas& c, double cx, double cy, double r, Rgba body, bool angry) {
    // Every measure is a share of r, so the creature scales as a whole. Shadow, feet and ears come
    // before the body, which hides their inner parts.
    c.Ellipse(cx, cy + r * 0.95, r * 0.9, r * 0.22, {0, 0, 0, 70});
    c.ShadedBall(cx - r * 0.45, cy + r * 0.8, r * 0.3, r * 0.2, Shade(body, 0.6));
    c.ShadedBall(cx + r * 0.45, cy + r * 0.8, r * 0.3, r * 0.2, Shade(body, 0.6));
    c.ShadedBall(cx - r * 0.55, cy - r * 0.8, r * 0.28, r * 0.28, body);
    c.ShadedBall(cx + r * 0.55, cy - r * 0.8, r * 0.28, r * 0.28, body);
    c.ShadedBall(cx, cy, r, r * 0.92, body);
    c.Ellipse(cx, cy + r * 0.3, r * 0.55, r * 0.4, Mix(body, {255, 255, 255, 255}, 0.6));
    for (double s : {-1.0, 1.0}) {
        c.Ellipse(cx + s * r * 0.35, cy - r * 0.15, r * 0.2, r * 0.25, {255, 255, 255, 255});
        c.Disc(cx + s * r * 0.32, cy - r * 0.1, r * 0.11,
               angry ? Rgba{220, 30, 30, 255} : Rgba{20, 20, 30, 255});
        // The brows slope down towards the middle: at r = 40 the outer end is 22 pixels from the
        // centre line and 20 above the middle, the inner end 6 and 14.
        if (angry)
            c.Line(cx + s * r * 0.55, cy - r * 0.5, cx + s * r * 0.15, cy - r * 0.35, r * 0.08,
                   {40, 20, 20, 255});
    }
    c.Ellipse(cx, cy + r * 0.25, r * 0.15, r * 0.08, {90, 30, 40, 255});
}

}  // namespace mediagen
