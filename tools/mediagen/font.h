// Text through FreeType with the DejaVu fonts.
#pragma once

#include <string_view>

#include "tools/mediagen/canvas.h"

namespace mediagen {

enum class Face { kSans, kSansBold, kSerif, kSerifBold, kSerifItalic, kMono, kCondensedBold };

struct TextStyle {
    Face face = Face::kSansBold;
    int pixelSize = 24;
    Rgba color{255, 255, 255, 255};
    int outline = 0;  // outline width in pixels, drawn in outlineColor under the text
    Rgba outlineColor{0, 0, 0, 255};
    bool threshold = false;        // hard glyph edges, for pictures keyed by magenta
    Rgba shadowColor{0, 0, 0, 0};  // a drop shadow 2 px down-right when its alpha is set
};

// Draws UTF-8 `text` with its baseline at y; returns the advance width in pixels.
int DrawText(Canvas& canvas, int x, int baselineY, std::string_view text, const TextStyle& style);
int MeasureText(std::string_view text, const TextStyle& style);
// Draws the text centred horizontally on cx.
void DrawTextCentered(Canvas& canvas, int cx, int baselineY, std::string_view text,
                      const TextStyle& style);
// Renders the text into a coverage mask (1 byte a pixel) of the given height: used for the
// 3D lettering of the banners and dials.
struct GlyphMask {
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;
};
GlyphMask RenderMask(std::string_view text, Face face, int pixelSize);

}  // namespace mediagen
