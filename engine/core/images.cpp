// Images, bitmaps and the 2D drawing operations.
#include "engine/images.h"

#include <algorithm>

#include "core/errors.h"
#include "core/loaders.h"
#include "core/state.h"
#include "engine/files.h"

namespace engine {

// Pixels that match the key exactly get alpha 0 and keep their colour; a transparent Blit then
// leaves the target's colour there.
void ApplyColorKey(Pixels& pixels, const std::array<uint8_t, 3>& key) {
    for (size_t i = 0; i + 3 < pixels.rgba.size(); i += 4)
        if (pixels.rgba[i] == key[0] && pixels.rgba[i + 1] == key[1] &&
            pixels.rgba[i + 2] == key[2])
            pixels.rgba[i + 3] = 0;
}

namespace {

// The right and bottom edges are excluded: (10, 10) to (12, 12) fills 4 pixels. The rectangle is
// clipped to the target, and swapped corners fill nothing.
void FillRect(Pixels& target, int x1, int y1, int x2, int y2, const std::array<uint8_t, 3>& c) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, target.width);
    y2 = std::min(y2, target.height);
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            // Widening to size_t before multiplying keeps the offset of a large picture from
            // overflowing int.
            uint8_t* p = &target.rgba[(static_cast<size_t>(y) * target.width + x) * 4];
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
            p[3] = 255;
        }
}

// Skips pixels that fall outside the target, so x and y may be negative. Without `transparent`,
// the source's alpha is ignored and its pixels replace the target's.
void Blit(const Pixels& source, Pixels& target, int x, int y, bool transparent) {
    for (int sy = 0; sy < source.height; ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= target.height) continue;
        for (int sx = 0; sx < source.width; ++sx) {
            const int tx = x + sx;
            if (tx < 0 || tx >= target.width) continue;
            const uint8_t* s = &source.rgba[(static_cast<size_t>(sy) * source.width + sx) * 4];
            uint8_t* t = &target.rgba[(static_cast<size_t>(ty) * target.width + tx) * 4];
            const int a = transparent ? s[3] : 255;
            for (int k = 0; k < 3; ++k)
                t[k] = static_cast<uint8_t>((s[k] * a + t[k] * (255 - a)) / 255);
            t[3] = 255;
        }
    }
}

// The result has the full size asked for, even where the region leaves the source; those pixels
// stay zero, that is, transparent black. Columns -2 to 3 give a width of 5 with the first two
// empty.
void CopyRegion(const Pixels& source, int x1, int y1, int x2, int y2, Pixels& out) {
    out.width = std::max(0, x2 - x1);
    out.height = std::max(0, y2 - y1);
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const int sx = x1 + x, sy = y1 + y;
            if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height) continue;
            std::copy_n(&source.rgba[(static_cast<size_t>(sy) * source.width + sx) * 4], 4,
                        &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4]);
        }
}

// The bitmap that 2D drawing goes to, or nullptr for the screen (or a deleted bitmap).
Bitmap* CurrentBitmap(State& state) {
    return state.currentBitmap == 0 ? nullptr : state.bitmaps.Find(state.currentBitmap);
}

// The colour key is applied at load time, so changing it later does not affect images already
// loaded.
bool LoadPicture(const char* path, Pixels& out, const State& state) {
    if (!LoadPictureFile(HostPath(path), out)) {
        SetError(kErrorLoadFailed);
        return false;
    }
    ApplyColorKey(out, state.colorKey);
    return true;
}

}  // namespace
}  // namespace engine

using engine::GetState;
using engine::State;

// Each part keeps its low 8 bits, so 256 becomes 0 and -1 becomes 255. MakeRgb(255, 128, 0) gives
// 0xFF8000.
unsigned int MakeRgb(int red, int green, int blue) {
    return (static_cast<unsigned>(red & 255) << 16) | (static_cast<unsigned>(green & 255) << 8) |
           static_cast<unsigned>(blue & 255);
}

void SetImageColorKey(int red, int green, int blue) {
    GetState().colorKey = {static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                           static_cast<uint8_t>(blue)};
}

// Decodes into a local picture first, so a file that fails to load leaves the image under that id
// unchanged. The key is applied whatever `flag` is.
void LoadImage(const char* path, int id, int flag) {
    State& state = GetState();
    engine::Image* image = state.images.Make(id);
    if (image == nullptr || id == 0) return engine::SetError(engine::kErrorBadId);
    engine::Pixels pixels;
    if (!engine::LoadPicture(path, pixels, state)) return;
    image->exists = true;
    image->pixels = std::move(pixels);
    image->loadFlag = flag;
    // The version goes up whenever the pixels are replaced or dropped, so a holder of an older
    // number can tell that its copy is out of date.
    ++image->version;
}

int IsImageLoaded(int id) {
    return GetState().images.Find(id) != nullptr ? 1 : 0;
}

void DeleteImage(int id) {
    engine::Image* image = GetState().images.Find(id);
    if (image == nullptr) return engine::SetError(engine::kErrorBadId);
    // Fields are cleared one by one because resetting the whole image would also restart its
    // version, and a later image under this id could repeat an old number.
    image->exists = false;
    image->pixels = engine::Pixels{};
    ++image->version;
}

int GetImageWidth(int id) {
    const engine::Image* image = GetState().images.Find(id);
    return image != nullptr ? image->pixels.width : 0;
}

int GetImageHeight(int id) {
    const engine::Image* image = GetState().images.Find(id);
    return image != nullptr ? image->pixels.height : 0;
}

// Takes the region from the screen through the backend, or from the current bitmap. The right and
// bottom edges are excluded, and a region without area is refused with the bad id error.
void GetImage(int id, int x1, int y1, int x2, int y2, int flag) {
    State& state = GetState();
    engine::Image* image = state.images.Make(id);
    if (image == nullptr || id == 0 || x2 <= x1 || y2 <= y1)
        return engine::SetError(engine::kErrorBadId);
    engine::Pixels pixels;
    if (state.currentBitmap == 0) {
        state.backend->GrabScreen(state, x1, y1, x2, y2, pixels);
    } else if (engine::Bitmap* bitmap = engine::CurrentBitmap(state)) {
        engine::CopyRegion(bitmap->pixels, x1, y1, x2, y2, pixels);
    } else {
        return engine::SetError(engine::kErrorBadId);
    }
    // Here the key depends on the flag, whereas LoadImage applies it every time.
    if (flag == 1) engine::ApplyColorKey(pixels, state.colorKey);
    image->exists = true;
    image->pixels = std::move(pixels);
    image->loadFlag = flag;
    ++image->version;
}

// On the screen this queues an operation that holds the image's id, not its pixels; on a bitmap
// the pixels are mixed in at once.
void PasteImage(int id, int x, int y, int transparent) {
    State& state = GetState();
    const engine::Image* image = state.images.Find(id);
    if (image == nullptr) return engine::SetError(engine::kErrorBadId);
    if (state.currentBitmap == 0) {
        engine::DrawOp op;
        op.kind = engine::DrawOp::Kind::kPaste;
        op.image = id;
        op.x1 = x;
        op.y1 = y;
        op.transparent = transparent != 0;
        state.drawOps.push_back(op);
    } else if (engine::Bitmap* bitmap = engine::CurrentBitmap(state)) {
        engine::Blit(image->pixels, bitmap->pixels, x, y, transparent != 0);
    }
}

// Calls the picture loader directly rather than through LoadPicture, so bitmaps do not get the
// colour key.
void LoadBitmapFile(const char* path, int id) {
    State& state = GetState();
    engine::Bitmap* bitmap = state.bitmaps.Make(id);
    if (bitmap == nullptr || id == 0) return engine::SetError(engine::kErrorBadId);
    engine::Pixels pixels;
    if (!engine::LoadPictureFile(engine::HostPath(path), pixels))
        return engine::SetError(engine::kErrorLoadFailed);
    bitmap->exists = true;
    bitmap->pixels = std::move(pixels);
}

void DeleteBitmap(int id) {
    State& state = GetState();
    engine::Bitmap* bitmap = state.bitmaps.Find(id);
    if (bitmap == nullptr) return engine::SetError(engine::kErrorBadId);
    *bitmap = engine::Bitmap{};
    // Drawing goes back to the screen once its bitmap is gone.
    if (state.currentBitmap == id) state.currentBitmap = 0;
}

int GetBitmapExist(int id) {
    return GetState().bitmaps.Find(id) != nullptr ? 1 : 0;
}

// Id 0 selects the screen and needs no bitmap; an unknown id leaves the current target as it was.
void SetCurrentBitmap(int id) {
    State& state = GetState();
    if (id != 0 && state.bitmaps.Find(id) == nullptr) return engine::SetError(engine::kErrorBadId);
    state.currentBitmap = id;
}

void ClearScreenColor(unsigned int color) {
    State& state = GetState();
    const auto rgb = engine::UnpackRgb(color);
    if (state.currentBitmap == 0) {
        engine::DrawOp op;
        op.kind = engine::DrawOp::Kind::kClear;
        op.color = rgb;
        // A clear hides everything drawn before it in this frame.
        state.drawOps.clear();
        // The clear itself stays queued as the first operation, so what is drawn afterwards lands
        // on top of it.
        state.drawOps.push_back(op);
    } else if (engine::Bitmap* bitmap = engine::CurrentBitmap(state)) {
        engine::FillRect(bitmap->pixels, 0, 0, bitmap->pixels.width, bitmap->pixels.height, rgb);
    }
}

void ClearScreen() {
    ClearScreenColor(0);
}

// Affects later drawing only, since a queued box carries its own copy of the ink colour.
void SetInk(unsigned int foreground, unsigned int background) {
    State& state = GetState();
    state.ink = engine::UnpackRgb(foreground);
    state.inkBack = engine::UnpackRgb(background);
}

// On the screen the corners are queued as given, without clipping. On a bitmap the box is filled
// at once under FillRect's rules, so x2 and y2 must be the larger ones for anything to appear.
void DrawBox(int x1, int y1, int x2, int y2) {
    State& state = GetState();
    if (state.currentBitmap == 0) {
        engine::DrawOp op;
        op.kind = engine::DrawOp::Kind::kBox;
        op.x1 = x1;
        op.y1 = y1;
        op.x2 = x2;
        op.y2 = y2;
        op.color = state.ink;
        state.drawOps.push_back(op);
    } else if (engine::Bitmap* bitmap = engine::CurrentBitmap(state)) {
        engine::FillRect(bitmap->pixels, x1, y1, x2, y2, state.ink);
    }
}
