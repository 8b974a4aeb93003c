// Pictures of stage play and the shell: backdrops, HUD frame and digits, textures, loading and
// game-over screens, the title backdrop.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/mediagen/common.h"
#include "tools/mediagen/font.h"
#include "tools/mediagen/pictures.h"

namespace mediagen {
namespace {

// WriteFrame fills the number boxes with this colour and WriteDigitSheet the ground of the digits.
// Both have to stay on this one constant, or pasted digits would show as rectangles.
const Rgba kPanel{28, 30, 64, 255};
const Rgba kPanelLight{70, 80, 150, 255};
const Rgba kGold{255, 210, 70, 255};

// Threshold and shadow keep the defaults of TextStyle; callers that need them set them on the
// returned style.
TextStyle Style(Face face, int size, Rgba color, int outline = 0,
                Rgba outlineColor = {0, 0, 0, 255}) {
    TextStyle s;
    s.face = face;
    s.pixelSize = size;
    s.color = color;
    s.outline = outline;
    s.outlineColor = outlineColor;
    return s;
}

// ---------------------------------------------------------------- world backdrops

struct World {
    // The name goes into the world's name picture. Zenith and horizon colour both that picture and
    // the backdrop, so a change here alters the two together.
    const char* name;
    Rgba zenith, horizon, ground, hills;
    bool stars;
};
// The position sets the file numbers: entry 0 gives wall_01.png and level1.png. A further world
// also needs its own backdrop job in HudPictureJobs and a higher loop limit in WriteWorldNames.
const World kWorlds[4] = {
    {"MEADOW",
     {70, 130, 230, 255},
     {190, 225, 255, 255},
     {70, 140, 60, 255},
     {90, 170, 80, 255},
     false},
    {"CANYON",
     {90, 60, 140, 255},
     {255, 170, 90, 255},
     {150, 80, 50, 255},
     {190, 110, 60, 255},
     false},
    {"GLACIER",
     {10, 15, 50, 255},
     {60, 110, 170, 255},
     {200, 220, 240, 255},
     {120, 150, 200, 255},
     true},
    {"VOLCANO", {40, 10, 20, 255}, {220, 80, 30, 255}, {50, 30, 30, 255}, {80, 40, 40, 255}, true},
};

// An equirectangular panorama for the sky sphere: sky above, distant hills at the horizon, the
// ground below; it wraps seamlessly left to right.
void WriteBackdrop(int w) {
    const World& world = kWorlds[w];
    Canvas c(1024, 512);
    const uint32_t seed = 100 + w;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 1024; ++x) {
            // Runs from 0 in the top row to 1 in the bottom row; the horizon falls between rows
            // 255 and 256.
            const double v = y / 511.0;
            Rgba col;
            if (v < 0.5) {
                // The power holds the zenith colour longer on the way down: halfway to the
                // horizon, at v = 0.25, only about 0.33 of the horizon colour is mixed in.
                col = Mix(world.zenith, world.horizon, std::pow(v / 0.5, 1.6));
                // The picture is 1024 / 64 = 16 noise units wide, the same number as the last
                // argument; keep the two in step when changing the scale.
                const double n = Fbm2(x / 64.0, y / 32.0, seed, 4, 16);
                // Clouds are densest at v = 0.3 and thin out both ways, to a half at the horizon
                // and a quarter at the top. Noise of 0.7 at v = 0.3 gives 0.525, which the next
                // line turns into a mix of 0.42.
                const double cloud = Clamp01((n - 0.55) * 3.5) * (1 - std::abs(v - 0.3) * 2.5);
                col = Mix(col, Mix(world.horizon, {255, 255, 255, 255}, 0.7), Clamp01(cloud) * 0.8);
                if (world.stars) {
                    const double s = ValueNoise2(x * 0.9, y * 0.9, seed + 7, 922);
                    // Only the rare peaks of the noise become stars, and none close to the
                    // horizon. The strength grows from nothing at the limit: 0.99 gives 0.3, 1.0
                    // gives 0.9.
                    if (s > 0.985 && v < 0.4)
                        col = Mix(col, {255, 255, 230, 255}, (s - 0.985) * 60);
                }
            } else {
                // Full ground colour at the horizon, darkening to 0.45 of it at the bottom edge.
                col = Mix(world.ground, Shade(world.ground, 0.45), (v - 0.5) / 0.5);
                const double n = Fbm2(x / 24.0, y / 24.0, seed + 3, 3, 42);
                col = Shade(col, 0.85 + 0.3 * n);
            }
            c.Set(x, y, col);
        }
    // The hills along the horizon.
    for (int x = 0; x < 1024; ++x) {
        const double n = Fbm2(x / 80.0, 0.5, seed + 11, 4, 12);
        // Noise from 0 to 1 puts the ridge between rows 256 and 186. The columns run on to row
        // 261, past the start of the ground at 256, so the seam between sky and ground stays
        // hidden.
        const int top = int(256 - 70 * n);
        for (int y = top; y < 262; ++y)
            c.Set(x, y, Shade(world.hills, 0.75 + 0.35 * (y - top) / double(262 - top + 1)));
    }
    char name[32];
    std::snprintf(name, sizeof name, "wall_%02d.png", w + 1);
    WritePicture(name, c);
}

// ---------------------------------------------------------------- HUD

// The frame over the 3D view: a panel along the top holding every HUD number, a thin rim
// around the rest; magenta (transparent) in the open play area.
void WriteFrame() {
    // Whatever is not painted over stays magenta: the play area, about x 8 to 792 and y 123 to
    // 592.
    Canvas c(800, 600, kMagenta);
    c.VerticalGradient(0, 0, 800, 118, {50, 56, 120, 255}, {22, 24, 52, 255});
    c.FillRect(0, 114, 800, 120, kGold);
    c.FillRect(0, 120, 800, 123, {120, 80, 20, 255});
    for (int side : {0, 1}) {
        const int x0 = side ? 792 : 0;
        c.FillRect(x0, 118, x0 + 8, 600, kPanel);
        // The gold line lies on the inner edge of each rim, at x 6 to 8 on the left and 792 to 794
        // on the right.
        c.FillRect(side ? x0 : x0 + 6, 118, side ? x0 + 2 : x0 + 8, 600, kGold);
    }
    c.FillRect(0, 592, 800, 600, kPanel);
    c.FillRect(0, 592, 800, 594, kGold);
    const TextStyle label = Style(Face::kCondensedBold, 12, {200, 210, 255, 255});
    // World digits (30..60, 20..56), world picture (85, 20), round picture (275, 19).
    c.RoundRect(24, 14, 66, 62, 6, kPanel);
    DrawText(c, 27, 74, "WORLD", label);
    c.RoundRect(80, 14, 260, 62, 8, {38, 42, 90, 255});
    c.RoundRect(270, 14, 360, 62, 8, {38, 42, 90, 255});
    // Lives (360..390) and treasures (440..470) at y 18..54, with their icons above the labels.
    c.RoundRect(354, 12, 396, 60, 6, kPanel);
    DrawText(c, 360, 74, "LIVES", label);
    c.RoundRect(434, 12, 476, 60, 6, kPanel);
    DrawText(c, 431, 74, "TREASURE", label);
    // Two discs and a triangle make the heart of the lives icon.
    c.Disc(405, 36, 7, {255, 90, 120, 255});
    c.Disc(413, 36, 7, {255, 90, 120, 255});
    c.Polygon({399, 38, 419, 38, 409, 50}, {255, 90, 120, 255});
    c.RoundRect(481, 28, 501, 46, 3, {170, 110, 50, 255});
    c.FillRect(481, 34, 501, 37, kGold);
    // Score: seven digits from x 514 to 696 at y 74..110.
    c.RoundRect(508, 68, 700, 114, 8, kPanel);
    DrawText(c, 446, 98, "SCORE", Style(Face::kCondensedBold, 18, kGold));
    // Time bar (549..699, 14..29) and power bar (549..699, 39..54) in their slots.
    for (int y : {14, 39}) {
        // The slot leaves 5 pixels at each end of the bar and 4 above and below. The first slot
        // ends at y 33 and the second starts at 35, so there is no room for a thicker border.
        c.RoundRect(544, y - 4, 704, y + 19, 4, {10, 10, 24, 255});
        c.FrameRect(545, y - 3, 703, y + 18, 1, kPanelLight);
    }
    DrawText(c, 505, 28, "TIME", label);
    DrawText(c, 500, 53, "POWER", label);
    // The capture lamp's socket around (730..778, 30..78).
    c.Disc(754, 54, 30, {10, 10, 24, 255});
    // The inner disc of radius 25 shares its centre with the 48 x 48 lamp placed at (730, 30), and
    // the lamp's glow of radius 23 fits inside it.
    c.Disc(754, 54, 27, {60, 60, 80, 255});
    c.Disc(754, 54, 25, {25, 25, 40, 255});
    DrawText(c, 728, 24, "CATCH", label);
    // The picture is saved without alpha, the default of WritePicture, so transparency has to be
    // carried by the key colour. This step must follow the last drawing call.
    c.KeyTransparentToMagenta();
    WritePicture("frame.png", c);
}

void WriteWorldNames() {
    for (int w = 0; w < 4; ++w) {
        // Placed at (85, 20), the picture ends at (255, 56), inside the box from (80, 14) to (260,
        // 62) that WriteFrame draws for it.
        Canvas c(170, 36, kMagenta);
        // Lightened horizon for the letters and darkened zenith for their outline, so the name
        // matches the backdrop of its world.
        TextStyle s = Style(Face::kSansBold, 24, Mix(kWorlds[w].horizon, {255, 255, 255, 255}, 0.3),
                            2, Shade(kWorlds[w].zenith, 0.5));
        // Softened letter edges would mix with the magenta ground, miss the exact key colour and
        // stay visible as a pink fringe. The round names need the same setting; the digits, on a
        // solid panel, do not.
        s.threshold = true;
        DrawTextCentered(c, 85, 27, kWorlds[w].name, s);
        char name[32];
        std::snprintf(name, sizeof name, "level%d.png", w + 1);
        WritePicture(name, c);
    }
}

void WriteRoundNames() {
    for (int r = 1; r <= 5; ++r) {
        // Placed at (275, 19), the 80 x 38 picture ends at (355, 57), inside its box from (270,
        // 14) to (360, 62).
        Canvas c(80, 38, kMagenta);
        TextStyle small =
            Style(Face::kCondensedBold, 12, {220, 230, 255, 255}, 1, {20, 20, 50, 255});
        small.threshold = true;
        DrawText(c, 3, 13, "ROUND", small);
        TextStyle big = Style(Face::kSansBold, 30, kGold, 2, {120, 60, 10, 255});
        big.threshold = true;
        DrawText(c, 46, 34, std::to_string(r), big);
        char name[32];
        std::snprintf(name, sizeof name, "r%d.png", r);
        WritePicture(name, c);
    }
}

// Digit sheets, cut by the game at fixed places: large digits 1..9 from x 30(d-1)+2, 24 wide,
// and 0 at 272..296; small digits d from 15(d-1), 15 wide, and 0 at 135..150. The cells share
// the HUD panel colour, since the digits are pasted opaque.
void WriteDigitSheet(const char* name, int width, int cellW, int (*cellX)(int),
                     const TextStyle& style) {
    Canvas c(width, 36, kPanel);
    for (int d = 0; d <= 9; ++d) {
        // cellX is a plain function pointer, so the lambdas passed for it cannot capture anything.
        const int x = cellX(d);
        // Each digit gets a canvas of its own, so an outline or shadow wider than the cell is cut
        // off there and cannot spill into the neighbouring digit.
        Canvas cell(cellW, 36, kPanel);
        DrawTextCentered(cell, cellW / 2, 30, std::to_string(d), style);
        c.Paste(cell, x, 0);
    }
    WritePicture(name, c);
}

void WriteDigits() {
    TextStyle big = Style(Face::kSansBold, 32, kGold, 1, {110, 50, 0, 255});
    big.shadowColor = {0, 0, 0, 160};
    // The 0 comes after the 9, not before the 1: 9 takes x 242 to 266 and 0 takes 272 to 296 of
    // the 300.
    WriteDigitSheet(
        "number.png", 300, 24, [](int d) { return d == 0 ? 272 : 30 * (d - 1) + 2; }, big);
    TextStyle small = Style(Face::kCondensedBold, 23, {150, 240, 255, 255}, 1, {0, 40, 80, 255});
    // These cells touch without a gap: 9 ends at 135, where 0 starts, and 0 ends at the full width
    // of 150.
    WriteDigitSheet(
        "number2.png", 150, 15, [](int d) { return d == 0 ? 135 : 15 * (d - 1); }, small);
}

void WriteLamp() {
    Canvas c(48, 48, {0, 0, 0, 0});
    c.Disc(24, 24, 23, {255, 60, 40, 110});
    c.ShadedBall(24, 24, 18, 18, {240, 30, 30, 255});
    TextStyle s = Style(Face::kSansBold, 24, {255, 255, 255, 255});
    DrawTextCentered(c, 24, 33, "!", s);
    c.KeyTransparentToMagenta();
    WritePicture("trap_lamp.png", c);
}

// ---------------------------------------------------------------- textures

// A soft sparkle for the transformation particles: white core, pink and gold halo, alpha edge.
void WriteFire() {
    Canvas c(64, 64, {0, 0, 0, 0});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The half pixel measures from pixel centres, which makes the picture symmetric: dx
            // runs from -0.984 to 0.984.
            const double dx = (x + 0.5 - 32) / 32, dy = (y + 0.5 - 32) / 32;
            const double r = std::sqrt(dx * dx + dy * dy);
            // Four rays along the axes: the first factor reaches 0 one ninth of the half width
            // away from an axis, about 3.6 pixels, and the second fades the ray outwards.
            const double star =
                std::max(0.0, 1 - std::min(std::abs(dx), std::abs(dy)) * 9) * (1 - r);
            // Clamped before the power, because in the corners 1 - r is negative and a fractional
            // power of that is not a number.
            const double glow = std::pow(Clamp01(1 - r), 2.2);
            const double a = Clamp01(glow + star);
            // Away from the rays, halfway out, glow is about 0.22: mostly pink, a little gold and
            // almost no white. The white comes from the rays and the very centre.
            const Rgba col = Mix(Mix({255, 120, 200, 255}, {255, 220, 90, 255}, glow),
                                 {255, 255, 255, 255}, std::pow(glow, 3) + star);
            c.Set(x, y, {col.r, col.g, col.b, uint8_t(std::lround(255 * a))});
        }
    // Saved with a real alpha channel, since a soft edge cannot be expressed by a single key
    // colour.
    WritePicture("fire.png", c, true);
}

void WriteShadow() {
    Canvas c(64, 64, {0, 0, 0, 0});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Dividing by 30 instead of 32 ends the shadow inside the picture: at the middle of an
            // edge r is 1.05 and alpha 0, so no square outline shows.
            const double r = std::hypot(x + 0.5 - 32, y + 0.5 - 32) / 30;
            c.Set(x, y, {0, 0, 0, uint8_t(std::lround(255 * std::pow(Clamp01(1 - r), 0.8)))});
        }
    WritePicture("shadow.png", c, true);
}

// The beam: bright vertical streaks, fading out at the top and bottom.
void WriteBeam() {
    Canvas c(64, 256, {0, 0, 0, 0});
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 64; ++x) {
            const double v = y / 255.0;
            // The noise changes quickly across and slowly down, which draws it out into vertical
            // streaks of strength 0.55 to 1 for noise from 0 to 1.
            const double streak = 0.55 + 0.45 * Fbm2(x / 6.0, v * 2, 77, 3, 11);
            const double fade = std::sin(kPi * v);
            // At the ends the fade is 0, but 0.35 of the streak remains, so the beam gets faint
            // there without vanishing; in the middle the full streak shows.
            const double a = Clamp01(streak * (0.35 + 0.65 * fade));
            const Rgba col = Mix({140, 220, 255, 255}, {255, 255, 255, 255}, streak * fade);
            c.Set(x, y, {col.r, col.g, col.b, uint8_t(std::lround(255 * a))});
        }
    WritePicture("effect1.png", c, true);
    Canvas s(64, 64, {0, 0, 0, 0});
    for (int i = 0; i < 8; ++i) {
        const double a = kPi * i / 4;
        // Eight spokes 45 degrees apart. Even ones, along the axes, are twice as thick as the
        // diagonals.
        s.Line(32, 32, 32 + 28 * std::cos(a), 32 + 28 * std::sin(a), i % 2 ? 2 : 4,
               {200, 240, 255, 220});
    }
    s.Disc(32, 32, 9, {255, 255, 255, 255});
    WritePicture("effect2.png", s, true);
}

void WritePinkEffects() {
    Canvas c(128, 128, {0, 0, 0, 0});
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const double v = y / 127.0;
            // 6 * kPi over the width makes exactly three waves, so the bands join up from right
            // edge to left. The term with v slants them, and the outer sine fades them at top and
            // bottom.
            const double a =
                std::sin(kPi * v) * (0.55 + 0.45 * std::sin(x / 128.0 * 6 * kPi + v * 4));
            const Rgba col = Mix({255, 80, 180, 255}, {255, 230, 250, 255}, Clamp01(a));
            c.Set(x, y, {col.r, col.g, col.b, uint8_t(std::lround(255 * Clamp01(a)))});
        }
    // A fixed seed gives the same dots on every run; the ranges keep each dot wholly inside the
    // picture.
    Rng rng(59);
    for (int i = 0; i < 24; ++i)
        c.Disc(rng.Range(8, 120), rng.Range(20, 108), rng.Range(1.5, 3.5), {255, 255, 255, 255});
    WritePicture("effect\\ピンク.png", c, true);
    Canvas r(128, 128, {0, 0, 0, 0});
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const double d = std::hypot(x + 0.5 - 64, y + 0.5 - 64);
            // A ring of radius 48 with soft flanks: 7 pixels to either side alpha falls from 255
            // to 94, and at the middle of the picture's edge it is almost nothing.
            const double a = std::exp(-std::pow((d - 48) / 7, 2));
            r.Set(x, y, {255, uint8_t(120 + 120 * a), 220, uint8_t(std::lround(255 * a))});
        }
    WritePicture("effect\\リング2.png", r, true);
}

// Stone bricks for the wall blocks, grass-and-flagstone tiles for the floor (one tile a cell).
void WriteBlockTexture() {
    Canvas c(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const int row = y / 32;
            // Bricks are 64 wide and 32 high; odd rows shift by half a brick to give the usual
            // bond.
            const int bx = (x + (row % 2) * 32) % 64;
            const bool mortar = (y % 32) < 3 || bx < 3;
            const double n = Fbm2(x / 10.0, y / 10.0, 31, 3);
            // One number for each brick, so that all its pixels share a tone. At x 100, y 40 the
            // row is 1 and the number 2 * 7 + 3 = 17; 17 % 5 = 2 picks the middle of the five
            // tones.
            const int brick = ((x + (row % 2) * 32) / 64) * 7 + row * 3;
            Rgba stone = Mix({150, 120, 110, 255}, {110, 105, 140, 255}, (brick % 5) / 4.0);
            c.Set(x, y, mortar ? Rgba{70, 60, 60, 255} : Shade(stone, 0.8 + 0.4 * n));
        }
    c.FrameRect(0, 0, 128, 128, 3, {60, 50, 50, 255});
    WritePicture("壁床\\block.png", c);
    Canvas f(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const double n = Fbm2(x / 12.0, y / 12.0, 41, 4);
            Rgba col = Shade({110, 170, 80, 255}, 0.75 + 0.45 * n);
            const double ex = std::min(x, 127 - x), ey = std::min(y, 127 - y);
            // A sandy band 5 pixels wide along all four edges; tiles laid side by side show it as
            // a path 10 wide.
            if (std::min(ex, ey) < 5) col = Shade({170, 150, 110, 255}, 0.8 + 0.3 * n);
            f.Set(x, y, col);
        }
    WritePicture("壁床\\floor.png", f);
}

// ---------------------------------------------------------------- screens

void WriteLoading() {
    Canvas c(800, 600);
    DrawLandscape(c, 0, 0, 800, 600, {30, 40, 110, 255}, {120, 90, 170, 255}, {60, 50, 110, 255}, 7,
                  true);
    // Heroine 4 is also the figure on the game-over screen.
    GirlLook girl = HeroineGirl(4);
    girl.armUp = 0.7;
    DrawGirl(c, 200, 360, 330, girl);
    DrawCritter(c, 380, 440, 40, {235, 120, 150, 255}, false);
    TextStyle title = Style(Face::kSerifBold, 64, {255, 240, 200, 255}, 3, {60, 20, 80, 255});
    DrawText(c, 360, 200, "Vantorra", title);
    TextStyle s = Style(Face::kSansBold, 30, {255, 255, 255, 255}, 2, {30, 20, 60, 255});
    DrawText(c, 420, 490, "NOW LOADING...", s);
    c.RoundRect(385, 512, 790, 560, 10, {20, 20, 50, 220});
    WritePicture("loading.png", c);
    Canvas d(32, 32, {0, 0, 0, 0});
    AddStarShape(d);
    d.KeyTransparentToMagenta();
    WritePicture("loading2.png", d);
}

void WriteGameOver() {
    Canvas c(800, 600);
    c.VerticalGradient(0, 0, 800, 600, {20, 0, 10, 255}, {90, 10, 30, 255});
    // The fixed seed repeats the same specks on every run.
    Rng rng(13);
    for (int i = 0; i < 40; ++i)
        c.Disc(rng.Range(0, 800), rng.Range(0, 600), rng.Range(1, 3), {255, 120, 140, 120});
    TextStyle big = Style(Face::kSerifBold, 110, {255, 70, 90, 255}, 4, {40, 0, 10, 255});
    big.shadowColor = {0, 0, 0, 200};
    DrawTextCentered(c, 400, 300, "GAME OVER", big);
    GirlLook girl = HeroineGirl(4);
    // The figure covers y 355 to 505, between the two lines of text.
    DrawGirl(c, 400, 430, 150, girl);
    TextStyle s = Style(Face::kSansBold, 24, {255, 220, 220, 255}, 2, {40, 0, 10, 255});
    DrawTextCentered(c, 400, 560, "PRESS SPACE TO TRY AGAIN", s);
    WritePicture("gameover.png", c);
}

void WriteTitleBack() {
    WritePicture("black.png", Canvas(800, 600, {0, 0, 0, 255}));
    Canvas c(800, 600);
    DrawLandscape(c, 0, 0, 800, 600, {60, 110, 220, 255}, {250, 200, 230, 255}, {90, 160, 100, 255},
                  5);
    // A little castle on the hills: a crenellated wall, four towers and a keep with its gate.
    const Rgba stone{215, 205, 230, 255}, shade{170, 160, 200, 255}, roof{120, 80, 170, 255};
    c.FillRect(170, 360, 630, 440, stone);
    // Teeth 12 wide with gaps of 12. The last one starts at 626 and runs past the wall's end at
    // 630, where the right tower, drawn later, covers it.
    for (int x = 170; x < 630; x += 24)
        c.FillRect(x, 348, x + 12, 360, stone);
    c.FillRect(170, 430, 630, 440, shade);
    const int towers[4] = {170, 300, 500, 630};
    for (int x : towers) {
        c.FillRect(x - 22, 320, x + 22, 440, stone);
        // The dark strip on the right of each tower, repeated on the keep, puts the light on the
        // left.
        c.FillRect(x + 10, 320, x + 22, 440, shade);
        // The .0 and the cast are needed: the points are doubles, and an int variable inside the
        // braces would be a narrowing conversion that does not compile.
        c.Polygon({x - 30.0, 322, x + 30.0, 322, double(x), 268}, roof);
        c.RoundRect(x - 6, 350, x + 6, 372, 6, {60, 40, 90, 255});
    }
    c.FillRect(350, 290, 450, 440, stone);
    c.FillRect(430, 290, 450, 440, shade);
    c.Polygon({340, 292, 460, 292, 400, 215}, roof);
    c.RoundRect(378, 380, 422, 440, 20, {70, 45, 40, 255});
    for (int x : {372, 428})
        c.RoundRect(x - 7, 320, x + 7, 345, 7, {60, 40, 90, 255});
    TextStyle title = Style(Face::kSerifBold, 92, {255, 245, 210, 255}, 4, {90, 40, 120, 255});
    title.shadowColor = {40, 20, 60, 160};
    DrawTextCentered(c, 400, 170, "Vantorra", title);
    TextStyle sub = Style(Face::kSansBold, 22, {255, 255, 255, 255}, 2, {90, 40, 120, 255});
    DrawTextCentered(c, 400, 210, "THE HOLE-DIGGING MAZE ADVENTURE", sub);
    WritePicture("menu\\タイトルバック.png", c);
}

}  // namespace

// Draws on whatever the canvas already holds, so the caller supplies a transparent one.
void AddStarShape(Canvas& c) {
    std::vector<double> pts;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, alternating between radius 15 and 6. The first points
        // straight up, at (16, 1.5).
        const double a = -kPi / 2 + kPi * i / 5, r = i % 2 ? 6 : 15;
        pts.push_back(16 + r * std::cos(a));
        pts.push_back(16.5 + r * std::sin(a));
    }
    c.Polygon(pts, {255, 120, 30, 255});
    // Shrinks the same points towards 16, so the top corner moves from 1.5 to 5.125 and the first,
    // orange star remains as a border around the yellow one.
    for (double& p : pts)
        p = 16 + (p - 16) * 0.75;
    c.Polygon(pts, {255, 230, 80, 255});
}

// The jobs capture nothing, draw on canvases of their own and share state only inside
// WritePicture, so their order does not matter. Small pictures are grouped into one job, while
// each large backdrop has its own.
std::vector<std::function<void()>> HudPictureJobs() {
    return {
        [] { WriteBackdrop(0); },
        [] { WriteBackdrop(1); },
        [] { WriteBackdrop(2); },
        [] { WriteBackdrop(3); },
        [] {
            WriteFrame();
            WriteWorldNames();
            WriteRoundNames();
            WriteDigits();
            WriteLamp();
        },
        [] {
            WriteFire();
            WriteShadow();
            WriteBeam();
            WritePinkEffects();
            WriteBlockTexture();
        },
        [] { WriteLoading(); },
        [] { WriteGameOver(); },
        [] { WriteTitleBack(); },
    };
}

}  // namespace mediagen
