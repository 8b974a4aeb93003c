/*
 * Draws shapes into a row-major array of RGBA pixels and writes the result as PNG. The curved
 * shapes and lines measure the signed distance from each pixel centre to their outline, turn it
 * into a coverage with Coverage and composite through Blend. Rectangles, gradients and polygons
 * overwrite pixels through Set instead, so a translucent colour there replaces what was below,
 * alpha included. Blend and Set both ignore positions outside the canvas, so shapes may hang over
 * its edges; the loop limits merely save work.
 */
#include "tools/mediagen/canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "tools/mediagen/common.h"

namespace mediagen {

// Interpolates all four channels, alpha included, with t clamped to 0..1. The difference is taken
// as int, so it may be negative; halfway from 0 to 255 is 127.5, which rounds to 128.
Rgba Mix(Rgba a, Rgba b, double t) {
    auto m = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(x + (y - x) * Clamp01(t)));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Up to 1 the colour channels are multiplied by the factor, with negative factors giving black.
// Above 1 the excess is the share mixed toward white: 1.25 turns 100 into 100 + 155 * 0.25,
// rounded to 139, and 2 or more gives white. Alpha is kept because the white carries the same
// alpha.
Rgba Shade(Rgba c, double f) {
    if (f <= 1) {
        auto s = [f](uint8_t v) { return static_cast<uint8_t>(std::lround(v * std::max(0.0, f))); };
        return {s(c.r), s(c.g), s(c.b), c.a};
    }
    return Mix(c, {255, 255, 255, c.a}, f - 1);
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(size_t(width) * height, fill) {}

void Canvas::Blend(int x, int y, Rgba c, double alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Coverage and the colour's own alpha multiply into one source weight.
    alpha = Clamp01(alpha * (c.a / 255.0));
    Rgba& d = pixels_[size_t(y) * width_ + x];
    const double da = d.a / 255.0;
    // Resulting opacity: the source plus whatever of the destination shows through it. If both are
    // fully transparent it is zero, and the early return avoids dividing by it below.
    const double oa = alpha + da * (1 - alpha);
    if (oa <= 0) {
        d = {0, 0, 0, 0};
        return;
    }
    // Stored colours are not premultiplied, so the weighted sum is divided by the resulting
    // opacity. With weight 0.5, 200 over an opaque 100 gives 150; over a fully transparent pixel
    // it stays 200 and the alpha becomes 128.
    auto ch = [&](uint8_t s, uint8_t t) {
        return static_cast<uint8_t>(std::lround((s * alpha + t * da * (1 - alpha)) / oa));
    };
    d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), static_cast<uint8_t>(std::lround(oa * 255))};
}

void Canvas::Fill(Rgba c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
}

void Canvas::FillRect(int x0, int y0, int x1, int y1, Rgba c) {
    for (int y = std::max(0, y0); y < std::min(height_, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width_, x1); ++x)
            Set(x, y, c);
}

// The four bars overlap in the corners, which is harmless because FillRect overwrites rather than
// blends.
void Canvas::FrameRect(int x0, int y0, int x1, int y1, int t, Rgba c) {
    FillRect(x0, y0, x1, y0 + t, c);
    FillRect(x0, y1 - t, x1, y1, c);
    FillRect(x0, y0, x0 + t, y1, c);
    FillRect(x1 - t, y0, x1, y1, c);
}

void Canvas::VerticalGradient(int x0, int y0, int x1, int y1, Rgba top, Rgba bottom) {
    for (int y = std::max(0, y0); y < std::min(height_, y1); ++y) {
        // Dividing by the height minus one lets the last row reach `bottom` exactly: for rows 0..4
        // the last share is 4/4. A single row would divide by zero, so the divisor is at least 1
        // and the row gets `top`. The share counts from y0, not from the clipped start, so
        // clipping does not shift the gradient.
        const Rgba c = Mix(top, bottom, (y - y0) / double(std::max(1, y1 - y0 - 1)));
        for (int x = std::max(0, x0); x < std::min(width_, x1); ++x)
            Set(x, y, c);
    }
}

namespace {
// Coverage of a pixel by a shape given its signed distance (negative inside) in pixels.
double Coverage(double distance, bool antialias) {
    if (!antialias) return distance <= 0 ? 1 : 0;
    // The edge is softened over one pixel: a centre on the outline is covered by half, one 0.25
    // outside by a quarter, and from 0.5 outside nothing is drawn.
    return Clamp01(0.5 - distance);
}
}  // namespace

void Canvas::RoundRect(double x0, double y0, double x1, double y1, double r, Rgba c, bool aa) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Half extents of the inner box left after taking the corner radius off each side; the outline
    // is the set of points at distance r from that box.
    const double hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    for (int y = std::max(0, int(y0) - 1); y < std::min(height_, int(y1) + 2); ++y)
        for (int x = std::max(0, int(x0) - 1); x < std::min(width_, int(x1) + 2); ++x) {
            const double qx = std::abs(x + 0.5 - cx) - hx, qy = std::abs(y + 0.5 - cy) - hy;
            // The hypot part is the distance outside the inner box, the min part the negative
            // depth inside it. For a square 0..10 with r = 2, pixel (0, 0) has qx = qy = 1.5, so d
            // = 2.12 - 2 = 0.12 and the coverage is about 0.38.
            const double d = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) +
                             std::min(std::max(qx, qy), 0.0) - r;
            Blend(x, y, c, Coverage(d, aa));
        }
}

void Canvas::Disc(double cx, double cy, double radius, Rgba c, bool aa) {
    Ellipse(cx, cy, radius, radius, c, aa);
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, Rgba c, bool aa) {
    for (int y = std::max(0, int(cy - ry) - 1); y < std::min(height_, int(cy + ry) + 2); ++y)
        for (int x = std::max(0, int(cx - rx) - 1); x < std::min(width_, int(cx + rx) + 2); ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            // Distance in units of the radii, scaled back to pixels by the smaller one. This is
            // exact for a circle and an approximation otherwise: with radii 10 and 5, a point one
            // pixel beyond the long end gets 0.5.
            const double d = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
            Blend(x, y, c, Coverage(d, aa));
        }
}

void Canvas::ShadedBall(double cx, double cy, double rx, double ry, Rgba c) {
    for (int y = std::max(0, int(cy - ry) - 1); y < std::min(height_, int(cy + ry) + 2); ++y)
        for (int x = std::max(0, int(cx - rx) - 1); x < std::min(width_, int(cx + rx) + 2); ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            const double rr = dx * dx + dy * dy;
            const double d = (std::sqrt(rr) - 1) * std::min(rx, ry);
            const double cov = Coverage(d, true);
            if (cov <= 0) continue;
            // Height of the unit sphere's surface above this pixel. Pixels on the soft rim may lie
            // just outside the sphere, where 1 - rr is negative, hence the clamp before the root.
            const double nz = std::sqrt(std::max(0.0, 1 - rr));
            // Dot product of the surface normal with a light direction from the upper left and
            // front, y pointing down. The centre gets 0.7 and so a shade factor of 0.97; surfaces
            // turned away get 0 and keep 0.62.
            const double light = std::max(0.0, -0.45 * dx - 0.55 * dy + 0.7 * nz);
            // The high power confines the white spot to normals close to the light: a light of
            // 0.95 mixes in about 0.18 of white, 0.7 practically none.
            const double highlight = std::pow(std::max(0.0, light), 24) * 0.6;
            Rgba s = Shade(c, 0.62 + 0.5 * light);
            s = Mix(s, {255, 255, 255, 255}, highlight);
            Blend(x, y, s, cov);
        }
}

void Canvas::Line(double x0, double y0, double x1, double y1, double w, Rgba c, bool aa) {
    const double minX = std::min(x0, x1) - w, maxX = std::max(x0, x1) + w;
    const double minY = std::min(y0, y1) - w, maxY = std::max(y0, y1) + w;
    const double vx = x1 - x0, vy = y1 - y0;
    // The lower limit avoids dividing by zero when both ends coincide; the line then becomes a
    // disc of diameter w.
    const double len2 = std::max(1e-9, vx * vx + vy * vy);
    for (int y = std::max(0, int(minY)); y < std::min(height_, int(maxY) + 1); ++y)
        for (int x = std::max(0, int(minX)); x < std::min(width_, int(maxX) + 1); ++x) {
            const double px = x + 0.5 - x0, py = y + 0.5 - y0;
            // Position of the nearest point along the segment. Clamping it to the ends makes
            // distances beyond them count from the end point, which gives the line round caps.
            const double t = Clamp01((px * vx + py * vy) / len2);
            const double d = std::hypot(px - t * vx, py - t * vy) - w / 2;
            Blend(x, y, c, Coverage(d, aa));
        }
}

void Canvas::Polygon(const std::vector<double>& xy, Rgba c) {
    const size_t n = xy.size() / 2;
    if (n < 3) return;
    for (int y = 0; y < height_; ++y) {
        const double py = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < n; ++i) {
            const double ax = xy[2 * i], ay = xy[2 * i + 1];
            const double bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
            // Each edge includes its end with the smaller y and excludes the other, so a vertex
            // lying exactly on the scanline is not counted twice where the outline passes through
            // it. Horizontal edges fail both tests, which keeps by - ay from being zero.
            if ((ay <= py && by > py) || (by <= py && ay > py))
                xs.push_back(ax + (py - ay) / (by - ay) * (bx - ax));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings are taken in pairs, with the space between pairs left unfilled. A span
        // from 2.3 to 6.6 fills columns 2 to 6.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = std::max(0, int(std::lround(xs[i])));
                 x < std::min(width_, int(std::lround(xs[i + 1]))); ++x)
                Set(x, y, c);
    }
}

void Canvas::Paste(const Canvas& src, int x0, int y0, bool skipMagenta) {
    for (int y = 0; y < src.height_; ++y)
        for (int x = 0; x < src.width_; ++x) {
            const Rgba c = src.Get(x, y);
            // The key is compared by colour alone, whatever the alpha.
            if (skipMagenta && c.r == 255 && c.g == 0 && c.b == 255) continue;
            if (c.a == 255)
                Set(x0 + x, y0 + y, c);
            else
                Blend(x0 + x, y0 + y, c, 1);
        }
}

Canvas Canvas::Scaled(int width, int height) const {
    Canvas out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Source columns averaged into this target column, at least one. Shrinking 10 to 4
            // gives the ranges 0-2, 2-5, 5-7 and 7-10, ends exclusive, without gaps or overlap;
            // enlarging repeats single source pixels.
            const int sx0 = x * width_ / width, sx1 = std::max(sx0 + 1, (x + 1) * width_ / width);
            const int sy0 = y * height_ / height,
                      sy1 = std::max(sy0 + 1, (y + 1) * height_ / height);
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx, ++n) {
                    const Rgba c = Get(sx, sy);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    a += c.a;
                }
            out.Set(x, y,
                    {uint8_t(std::lround(r / n)), uint8_t(std::lround(g / n)),
                     uint8_t(std::lround(b / n)), uint8_t(std::lround(a / n))});
        }
    return out;
}

Canvas Canvas::Grayscale() const {
    Canvas out = *this;
    for (Rgba& c : out.pixels_) {
        const auto v = static_cast<uint8_t>(std::lround(0.299 * c.r + 0.587 * c.g + 0.114 * c.b));
        c = {v, v, v, c.a};
    }
    return out;
}

// Alpha is cut at 128: 127 turns into the key colour and 128 becomes fully opaque. No partial
// alpha remains, so the picture can be written without an alpha channel.
void Canvas::KeyTransparentToMagenta() {
    for (Rgba& c : pixels_) {
        if (c.a < 128)
            c = kMagenta;
        else
            c.a = 255;
    }
}

void WritePng(const std::filesystem::path& file, const Canvas& canvas, bool withAlpha) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) throw std::runtime_error("cannot write " + file.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, so it must be set before the writing
    // calls below. The branch frees the libpng structures and closes the file before throwing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        throw std::runtime_error("png write failed: " + file.string());
    }
    png_init_io(png, f);
    png_set_compression_level(png, 6);
    // Rows filtered by Sub alone: the readers undo it about twice as fast as the filters libpng
    // picks (mostly Paeth), and these pictures come out about as small.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, canvas.Width(), canvas.Height(), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The header settings must be complete before this call, and the rows must follow it from top
    // to bottom.
    png_write_info(png, info);
    const int channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> row(size_t(canvas.Width()) * channels);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Rgba c = canvas.Get(x, y);
            uint8_t* p = &row[size_t(x) * channels];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            if (withAlpha) p[3] = c.a;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may show up first here.
    if (std::fclose(f) != 0) throw std::runtime_error("png close failed: " + file.string());
}

}  // namespace mediagen
