// An RGBA picture in memory with the few drawing operations the media pictures need, and the
// PNG writer (libpng, no time chunk, fixed compression: the same bytes on every run).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mediagen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};
constexpr Rgba kMagenta{255, 0, 255, 255};  // the colour key: transparent after loading
Rgba Mix(Rgba a, Rgba b, double t);
Rgba Shade(Rgba c, double factor);  // factor 1 keeps, < 1 darkens, > 1 lightens toward white

class Canvas {
  public:
    Canvas() = default;
    Canvas(int width, int height, Rgba fill = {0, 0, 0, 255});
    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgba Get(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
    void Set(int x, int y, Rgba c) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[size_t(y) * width_ + x] = c;
    }
    // Source-over blend of `c` with coverage `alpha` (0..1).
    void Blend(int x, int y, Rgba c, double alpha);
    void Fill(Rgba c);
    void FillRect(int x0, int y0, int x1, int y1, Rgba c);  // x1, y1 exclusive
    void FrameRect(int x0, int y0, int x1, int y1, int thickness, Rgba c);
    void VerticalGradient(int x0, int y0, int x1, int y1, Rgba top, Rgba bottom);
    void RoundRect(double x0, double y0, double x1, double y1, double radius, Rgba c,
                   bool antialias = true);
    void Disc(double cx, double cy, double radius, Rgba c, bool antialias = true);
    void Ellipse(double cx, double cy, double rx, double ry, Rgba c, bool antialias = true);
    // A ball lit from the upper left: reads as a shaded 3D sphere.
    void ShadedBall(double cx, double cy, double rx, double ry, Rgba c);
    void Line(double x0, double y0, double x1, double y1, double width, Rgba c,
              bool antialias = true);
    void Polygon(const std::vector<double>& xy, Rgba c);  // even-odd fill, no antialiasing
    void Paste(const Canvas& src, int x, int y, bool skipMagenta = false);
    Canvas Scaled(int width, int height) const;  // box-filtered
    Canvas Grayscale() const;
    // Replaces every pixel that is not fully opaque by magenta (for colour-keyed pictures).
    void KeyTransparentToMagenta();

    const std::vector<Rgba>& Pixels() const { return pixels_; }

  private:
    int width_ = 0, height_ = 0;
    std::vector<Rgba> pixels_;
};

// Writes the canvas as 8-bit RGB (withAlpha false) or RGBA PNG.
void WritePng(const std::filesystem::path& file, const Canvas& canvas, bool withAlpha);

}  // namespace mediagen
