/*
 * Lays out and draws UTF-8 text with FreeType. ForEachGlyph does the layout for drawing, measuring
 * and masks alike: it decodes the text, fetches the face from the calling thread's cache, renders
 * one glyph at a time and hands its bitmap and place to a callback. PaintMask stamps such a bitmap
 * on a canvas, while RenderMask gathers the bitmaps in a byte mask. Because they share one layout,
 * measured and drawn widths agree.
 */
#include "tools/mediagen/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace mediagen {
namespace {

const char* FontFile(Face face) {
    switch (face) {
        case Face::kSans:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        case Face::kSansBold:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        case Face::kSerif:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
        case Face::kSerifBold:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
        case Face::kSerifItalic:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf";
        case Face::kMono:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
        case Face::kCondensedBold:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
    }
    return "";
}

// FreeType faces are not thread-safe: each thread keeps its own library and faces.
struct FontCache {
    FT_Library library = nullptr;
    std::map<Face, FT_Face> faces;
    FontCache() {
        if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType init failed");
    }
    // Faces go before the library, because FT_Done_FreeType destroys those still open and would
    // leave the handles in the map dangling.
    ~FontCache() {
        for (auto& [k, f] : faces)
            FT_Done_Face(f);
        FT_Done_FreeType(library);
    }
    // Opens a face on first use and keeps it until the thread ends. One handle serves every size,
    // so a later call with another size changes the handle returned here.
    FT_Face Get(Face face, int pixelSize) {
        auto it = faces.find(face);
        if (it == faces.end()) {
            FT_Face f;
            if (FT_New_Face(library, FontFile(face), 0, &f) != 0)
                throw std::runtime_error(std::string("cannot open font ") + FontFile(face));
            it = faces.emplace(face, f).first;
        }
        FT_Set_Pixel_Sizes(it->second, 0, pixelSize);
        return it->second;
    }
};

FontCache& Cache() {
    thread_local FontCache cache;
    return cache;
}

// Expects valid UTF-8. The lead byte gives the length and the top bits, and each further byte adds
// six: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<uint8_t>(s[i]);
        uint32_t cp;
        int n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c >> 5) == 6) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0F;
            n = 3;
        } else {
            cp = c & 0x07;
            n = 4;
        }
        // The bound on i + k stops a sequence cut off at the end from reading past the text.
        for (int k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Calls fn(bitmap, left, top) for every glyph of the text placed from pen x 0 at baseline 0.
template <typename Fn>
int ForEachGlyph(std::string_view text, Face face, int pixelSize, Fn fn) {
    FT_Face f = Cache().Get(face, pixelSize);
    int pen = 0;
    FT_UInt prev = 0;
    for (uint32_t cp : DecodeUtf8(text)) {
        const FT_UInt index = FT_Get_Char_Index(f, cp);
        // Index 0 is the font's missing glyph, and prev is also 0 before the first one; neither is
        // kerned.
        if (prev != 0 && index != 0 && FT_HAS_KERNING(f)) {
            FT_Vector k;
            FT_Get_Kerning(f, prev, index, FT_KERNING_DEFAULT, &k);
            pen += static_cast<int>(k.x >> 6);
        }
        // A glyph that cannot be loaded is skipped without moving the pen.
        if (FT_Load_Glyph(f, index, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = f->glyph;
        // The bitmap lives in the face's single glyph slot and is overwritten by the next load, so
        // fn must use it at once. bitmap_top counts upwards from the baseline but y runs down,
        // hence the minus.
        fn(g->bitmap, pen + g->bitmap_left, -g->bitmap_top);
        // Advances are in 1/64 pixel: 640 moves the pen by 10.
        pen += static_cast<int>(g->advance.x >> 6);
        prev = index;
    }
    return pen;
}

void PaintMask(Canvas& canvas, const FT_Bitmap& bm, int x0, int y0, Rgba color, bool threshold,
               int grow) {
    for (unsigned row = 0; row < bm.rows; ++row)
        for (unsigned col = 0; col < bm.width; ++col) {
            // Rows are pitch bytes apart, which can be more than the width.
            const double a = bm.buffer[row * bm.pitch + col] / 255.0;
            if (a <= 0) continue;
            for (int dy = -grow; dy <= grow; ++dy)
                for (int dx = -grow; dx <= grow; ++dx) {
                    // Rounds the brush: grow 1 keeps the full 3 x 3 square (2 <= 2), grow 2 drops
                    // the corners (8 > 6), and grow 0 leaves the single pixel.
                    if (dx * dx + dy * dy > grow * grow + grow) continue;
                    const int x = x0 + int(col) + dx, y = y0 + int(row) + dy;
                    if (threshold) {
                        if (a >= 0.5) canvas.Set(x, y, color);
                    } else {
                        canvas.Blend(x, y, color, a);
                    }
                }
        }
}

}  // namespace

int DrawText(Canvas& canvas, int x, int baselineY, std::string_view text, const TextStyle& s) {
    // Shadow, outline and fill are separate passes over the whole text, so no glyph's outline
    // covers its neighbour's fill. The shadow grows by the outline width to match the outlined
    // shape.
    if (s.shadowColor.a > 0)
        ForEachGlyph(text, s.face, s.pixelSize, [&](const FT_Bitmap& bm, int gx, int gy) {
            PaintMask(canvas, bm, x + gx + 2, baselineY + gy + 2, s.shadowColor, s.threshold,
                      s.outline);
        });
    if (s.outline > 0)
        ForEachGlyph(text, s.face, s.pixelSize, [&](const FT_Bitmap& bm, int gx, int gy) {
            PaintMask(canvas, bm, x + gx, baselineY + gy, s.outlineColor, s.threshold, s.outline);
        });
    return ForEachGlyph(text, s.face, s.pixelSize, [&](const FT_Bitmap& bm, int gx, int gy) {
        PaintMask(canvas, bm, x + gx, baselineY + gy, s.color, s.threshold, 0);
    });
}

int MeasureText(std::string_view text, const TextStyle& s) {
    return ForEachGlyph(text, s.face, s.pixelSize, [](const FT_Bitmap&, int, int) {});
}

void DrawTextCentered(Canvas& canvas, int cx, int baselineY, std::string_view text,
                      const TextStyle& s) {
    DrawText(canvas, cx - MeasureText(text, s) / 2, baselineY, text, s);
}

GlyphMask RenderMask(std::string_view text, Face face, int pixelSize) {
    // Size 40 gives 40 rows above the baseline and 13 below, 53 in all. The 2 extra columns, with
    // the shift by 1 below, leave a margin at each side.
    const int ascent = pixelSize, descent = pixelSize / 3;
    const int width = ForEachGlyph(text, face, pixelSize, [](const FT_Bitmap&, int, int) {}) + 2;
    GlyphMask mask{width, ascent + descent, {}};
    mask.coverage.assign(size_t(mask.width) * mask.height, 0);
    ForEachGlyph(text, face, pixelSize, [&](const FT_Bitmap& bm, int gx, int gy) {
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col = 0; col < bm.width; ++col) {
                const int x = gx + int(col) + 1, y = ascent + gy + int(row);
                if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) continue;
                uint8_t& d = mask.coverage[size_t(y) * mask.width + x];
                // Neighbouring glyph boxes can overlap, so the stronger coverage is kept.
                d = std::max<uint8_t>(d, bm.buffer[row * bm.pitch + col]);
            }
    });
    return mask;
}

}  // namespace mediagen
