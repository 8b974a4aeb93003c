/*
 * Builds the game's screen with OpenGL out of the recorded 3D view, the 2D operations and the
 * sprites. Init must succeed first: it makes the programs, buffers and samplers and has Resize
 * create the off-screen picture. Compose and Present both go through ComposeInto, which draws the
 * three layers from bottom to top and notes in composed_ where the result lies, so that ReadScreen
 * reads the right framebuffer. The 2D layers all end in DrawQuad, which skips state changes by
 * means of quadProgram_ and quadBlend_; ComposeInto resets both before its first quad.
 */
#include "renderer.h"

#include <algorithm>
#include <string>

#include "shaders.h"

namespace engine {

// The OpenGL context must still be current here. Names that were never generated are 0, which the
// delete calls ignore, so this also works after an Init that failed.
Renderer::~Renderer() {
    DeleteTarget(screen_);
    glDeleteVertexArrays(1, &quadArray_);
    glDeleteBuffers(1, &quadBuffer_);
    glDeleteVertexArrays(1, &particleArray_);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
    glDeleteSamplers(1, &pixelSampler_);
}

bool Renderer::Init(int width, int height) {
    meshPrograms_.resize(kMeshVariants);
    // The plainest mesh program is built at once, so that a driver that rejects the mesh
    // shaders fails here.
    if (MeshProgramOf(MeshVariant{}) == nullptr ||
        !particleProgram_.Build(shaders::kParticleVertex, shaders::kParticleFragment))
        return false;
    // Program 0 draws without a texture and programs 1 to 3 follow the order of QuadAlpha;
    // DrawQuad's index relies on this numbering.
    for (size_t alpha = 0; alpha < quadPrograms_.size(); ++alpha) {
        QuadProgram& quad = quadPrograms_[alpha];
        const std::string defines = "#define ALPHA " + std::to_string(alpha) + "\n";
        if (!quad.program.Build(shaders::kQuadVertex, shaders::kQuadFragment, defines.c_str()))
            return false;
        const GlProgram& q = quad.program;
        quad.at = QuadUniforms{q.Location("uRect"), q.Location("uAngle"), q.Location("uPicture"),
                               q.Location("uTexture"), q.Location("uColor")};
    }
    particle_ = ParticleUniforms{particleProgram_.Location("uViewProjection"),
                                 particleProgram_.Location("uTexture"),
                                 particleProgram_.Location("uTextured")};

    // Two triangles that make up the unit square, six corners in all, which is DrawQuad's default
    // count.
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &quadArray_);
    glBindVertexArray(quadArray_);
    glGenBuffers(1, &quadBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &particleArray_);
    glBindVertexArray(particleArray_);
    glGenBuffers(1, &particleBuffer_);
    // glVertexAttribPointer ties an attribute to the buffer bound at that moment, so the particle
    // buffer has to be bound before the two calls below.
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glEnableVertexAttribArray(0);
    // A particle vertex is five floats, 20 bytes: three for attribute 0, then two for attribute 1
    // starting at byte 12.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);

    glGenSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
    const GLint wraps[3] = {GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE};
    for (int mode = 0; mode < 3; ++mode)
        for (int mip = 0; mip < 2; ++mip) {
            // Two samplers per wrap mode, the one with mipmaps first: mirrored without mipmaps is
            // 1 * 2 + 1 = 3.
            const GLuint sampler = samplers_[mode * 2 + mip];
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wraps[mode]);
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wraps[mode]);
            glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                                mip == 0 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
        }
    // For 2D pictures. A bound sampler overrides the texture's own filter settings, and GL_NEAREST
    // reads the base level alone, so texels come out unmixed.
    glGenSamplers(1, &pixelSampler_);
    glSamplerParameteri(pixelSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(pixelSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(pixelSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(pixelSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

    // The 3D view is drawn straight into the window when it has a depth buffer of its own.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint depthBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    // The depth query can fail for a window without a depth buffer; the error check keeps that
    // from counting as having one.
    windowHasDepth_ = glGetError() == GL_NO_ERROR && depthBits > 0;
    // The view may be drawn with either depth buffer, so the coarser one counts: a window with 16
    // bits gives 16, one with 32 gives 24.
    depthBits_ = windowHasDepth_ ? std::min(depthBits, 24) : 24;  // the screen picture's is 24

    glFrontFace(GL_CW);  // the left-handed world's front faces turn clockwise on screen
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    for (DrawList* list : {&opaque_, &translucent_}) {
        list->items.reserve(1024);
        list->groups.reserve(1024);
        list->members.reserve(1024);
    }
    sprites_.reserve(256);
    // The off-screen picture does not exist yet, so this call always creates it. It comes last
    // because it replaces the framebuffer binding.
    Resize(width, height);
    return true;
}

// Takes its size from width_ and height_, which must be set beforehand, and leaves the new
// framebuffer bound. The clear gives the picture defined contents, opaque black, before anything
// is composed.
void Renderer::MakeTarget(Target& target) {
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glGenTextures(1, &target.color);
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // The default minifying filter expects mipmaps; with just one level the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::DeleteTarget(Target& target) {
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteTextures(1, &target.color);
    glDeleteRenderbuffers(1, &target.depth);
    // Zeroed names make a second deletion harmless and tell Resize that there is no picture.
    target = Target{};
}

void Renderer::Resize(int width, int height) {
    // At least one pixel each way: a framebuffer with an empty attachment is incomplete, and Show
    // divides by both sizes.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // An unchanged size keeps the picture and the recorded 3D view.
    if (width == width_ && height == height_ && screen_.framebuffer != 0) return;
    width_ = width;
    height_ = height;
    DeleteTarget(screen_);
    MakeTarget(screen_);
    // The recorded view's rectangle belongs to the old size, so the view starts blank again.
    ClearScene();
}

// A cached value of -1 equals neither 0 nor 1, so the first call after a reset always reaches
// OpenGL.
void Renderer::SetCapability(GLenum capability, bool on, int& cached) {
    if (const int wanted = on ? 1 : 0; wanted != cached) {
        cached = wanted;
        if (on)
            glEnable(capability);
        else
            glDisable(capability);
    }
}

// Picks the cheapest way that still looks right: anything less than fully opaque must blend, a
// picture pasted without transparency ignores its alpha, and otherwise its flags decide, partial
// alpha before keyed. The flags describe the uploaded texture, so callers run images_.Get on the
// picture first.
Renderer::QuadAlpha Renderer::AlphaOfPicture(int image, bool transparent, float opacity) const {
    if (opacity < 1) return QuadAlpha::kBlended;
    if (!transparent) return QuadAlpha::kIgnored;
    const uint8_t use = images_.AlphaOf(image);
    if ((use & kAlphaPartial) != 0) return QuadAlpha::kBlended;
    return (use & kAlphaKeyed) != 0 ? QuadAlpha::kCutOut : QuadAlpha::kIgnored;
}

// Expects what ComposeInto sets up: the quad array bound, texture unit 0 active with the pixel
// sampler, and the blend function chosen.
void Renderer::DrawQuad(float x, float y, float width, float height, float angle, GLuint texture,
                        QuadAlpha alpha, const std::array<float, 4>& color, GLint first,
                        GLsizei count) {
    // Blending reads back every pixel it covers; most pictures need none.
    SetCapability(GL_BLEND, alpha == QuadAlpha::kBlended, quadBlend_);
    // Without a texture the alpha mode does not affect the program: 0 is used. A cut-out picture
    // gets 1 + 1 = 2.
    const int program = texture == 0 ? 0 : 1 + static_cast<int>(alpha);
    if (program != quadProgram_) {
        quadProgram_ = program;
        quadPrograms_[program].program.Use();
    }
    const QuadUniforms& at = quadPrograms_[program].at;
    // Uniforms go to the program in use, so they are set after the switch above.
    glUniform4f(at.rect, x, y, width, height);
    glUniform1f(at.angle, angle);
    glUniform4fv(at.color, 1, color.data());
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, first, count);
}

void Renderer::DrawPieces(float x, float y, float width, float height, GLuint texture,
                          const PictureTiles& tiles) {
    // Points attribute 0 of the bound quad array at the picture's own pieces for the draws that
    // follow.
    glBindBuffer(GL_ARRAY_BUFFER, tiles.buffer);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // Pieces with only opaque and cut-out texels need no blending even when others do: their
    // alpha is 0 or 1, which a cut-out draws exactly.
    constexpr QuadAlpha kAlphaOfUse[4] = {QuadAlpha::kIgnored, QuadAlpha::kCutOut,
                                          QuadAlpha::kBlended, QuadAlpha::kBlended};
    for (size_t use = 0; use < tiles.count.size(); ++use)
        if (tiles.count[use] > 0)
            DrawQuad(x, y, width, height, 0, texture, kAlphaOfUse[use], {1, 1, 1, 1},
                     tiles.first[use], tiles.count[use]);
    // Back to the unit square; otherwise the next DrawQuad would take its corners from this
    // picture's pieces.
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
}

void Renderer::Compose(const State& state, bool withSprites) {
    ComposeInto(screen_.framebuffer, state, withSprites);
}

void Renderer::Present(const State& state, int drawableWidth, int drawableHeight) {
    if (drawableWidth == width_ && drawableHeight == height_ && windowHasDepth_) {
        // The window is the screen: built there at once, without a copy.
        ComposeInto(0, state, true);
        return;
    }
    ComposeInto(screen_.framebuffer, state, true);
    Show(drawableWidth, drawableHeight);
}

bool Renderer::FirstOpCoversScreen(const State& state) {
    if (state.drawOps.empty()) return false;
    const DrawOp& op = state.drawOps.front();
    // A clear always covers the screen. A box or picture must reach past all four edges: on a 640
    // by 480 screen a box from (0, 0) to (640, 480) does, one that starts at x = 1 does not.
    if (op.kind == DrawOp::Kind::kClear) return true;
    if (op.kind == DrawOp::Kind::kBox)
        return op.x1 <= 0 && op.y1 <= 0 && op.x2 >= width_ && op.y2 >= height_;
    const Image* image = state.images.Find(op.image);
    // Its texture is brought up to date first, so that its alpha flags are the picture's own.
    return image != nullptr && images_.Get(state, op.image) != 0 && op.x1 <= 0 && op.y1 <= 0 &&
           op.x1 + image->pixels.width >= width_ && op.y1 + image->pixels.height >= height_ &&
           AlphaOfPicture(op.image, op.transparent, 1) == QuadAlpha::kIgnored;
}

namespace {

bool Contains(const PixelRect& outer, const PixelRect& inner) {
    return outer.x1 <= inner.x1 && outer.y1 <= inner.y1 && outer.x2 >= inner.x2 &&
           outer.y2 >= inner.y2;
}

// Rectangles that do not meet give an inverted result: 0 to 10 and 20 to 30 yield x1 = 20 and x2 =
// 10. The caller has to test it with Empty.
PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    return PixelRect{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2),
                     std::min(a.y2, b.y2)};
}

}  // namespace

Renderer::Rect Renderer::ViewLeftShowing(const State& state) {
    // A frame pasted over the whole view (the stage's HUD covers its top fifth) leaves only its
    // see-through part of the view to draw; the rest would be painted over texel for texel.
    Rect shown = scene_.rect;
    for (const DrawOp& op : state.drawOps) {
        if (op.kind != DrawOp::Kind::kPaste) continue;
        const Image* image = state.images.Find(op.image);
        // A picture without a texture is not drawn by ComposeInto either, so it hides nothing.
        if (image == nullptr || images_.Get(state, op.image) == 0) continue;
        const Rect extent{op.x1, op.y1, op.x1 + image->pixels.width, op.y1 + image->pixels.height};
        // Compared with what is left, not with the whole view. Once one picture has reduced the
        // view to rows 96 to 480, a later picture that covers just those rows counts too.
        if (!Contains(extent, shown)) continue;
        if (AlphaOfPicture(op.image, op.transparent, 1) == QuadAlpha::kIgnored) return Rect{};
        // The see-through rectangle is in the picture's own coordinates, so the paste position is
        // added before intersecting.
        const Rect open = images_.SeeThroughOf(op.image);
        shown = Intersection(
            shown, Rect{op.x1 + open.x1, op.y1 + open.y1, op.x1 + open.x2, op.y1 + open.y2});
        if (shown.Empty()) return Rect{};
    }
    return shown;
}

void Renderer::ComposeInto(GLuint framebuffer, const State& state, bool withSprites) {
    composed_ = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width_, height_);
    // The 2D layers rely on paint order alone. The scissor test must be off before the clear as
    // well, because it limits clears.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    if (!FirstOpCoversScreen(state)) {
        // The 3D view goes under the 2D operations, in the camera's view rectangle only; where
        // it draws nothing the screen is black.
        const Rect& r = scene_.rect;
        // Depth is cleared together with colour when the view fills the screen. For a smaller view
        // Replay3D is told that the depth has not been cleared.
        const bool wholeView =
            scene_.drawn && r.x1 == 0 && r.y1 == 0 && r.x2 == width_ && r.y2 == height_;
        glClearColor(0, 0, 0, 1);
        glClearDepth(1);
        // glClear leaves depth untouched while depth writes are masked off.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | (wholeView ? GL_DEPTH_BUFFER_BIT : 0));
        if (scene_.drawn)
            if (const Rect shown = ViewLeftShowing(state); !shown.Empty())
                Replay3D(wholeView, shown);
    }
    // Each program keeps its own uniforms, so the screen size has to be given to all of them.
    for (const QuadProgram& quad : quadPrograms_) {
        quad.program.Use();
        glUniform2f(quad.at.picture, static_cast<float>(width_), static_cast<float>(height_));
        glUniform1i(quad.at.texture, 0);
    }
    // The loop above and the 3D replay have changed the program in use, so the cached number is
    // dropped and the first quad selects its own.
    quadProgram_ = -1;
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, pixelSampler_);
    glBindVertexArray(quadArray_);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    // Matches the glDisable just above; the cache must agree with the real state, or DrawQuad
    // would skip a change it needs.
    quadBlend_ = 0;
    for (const DrawOp& op : state.drawOps) {
        const std::array<float, 4> color{op.color[0] / 255.0f, op.color[1] / 255.0f,
                                         op.color[2] / 255.0f, 1.0f};
        switch (op.kind) {
            case DrawOp::Kind::kClear:
                // Drawn as a quad, so that a clear in the middle of the list covers the operations
                // before it and none after it.
                DrawQuad(0, 0, static_cast<float>(width_), static_cast<float>(height_), 0, 0,
                         QuadAlpha::kIgnored, color);
                break;
            case DrawOp::Kind::kBox:
                // Empty and inverted boxes draw nothing.
                if (op.x2 > op.x1 && op.y2 > op.y1)
                    DrawQuad(static_cast<float>(op.x1), static_cast<float>(op.y1),
                             static_cast<float>(op.x2 - op.x1), static_cast<float>(op.y2 - op.y1),
                             0, 0, QuadAlpha::kIgnored, color);
                break;
            case DrawOp::Kind::kPaste: {
                const Image* image = state.images.Find(op.image);
                const GLuint texture = images_.Get(state, op.image);
                if (image == nullptr || texture == 0) break;
                const auto x = static_cast<float>(op.x1), y = static_cast<float>(op.y1);
                const auto w = static_cast<float>(image->pixels.width);
                const auto h = static_cast<float>(image->pixels.height);
                const QuadAlpha alpha = AlphaOfPicture(op.image, op.transparent, 1);
                // Pieces pay off only where alpha matters; a picture that ignores it is one plain
                // quad.
                if (const PictureTiles* tiles = images_.TilesOf(op.image);
                    tiles != nullptr && alpha != QuadAlpha::kIgnored)
                    DrawPieces(x, y, w, h, texture, *tiles);
                else
                    DrawQuad(x, y, w, h, 0, texture, alpha, {1, 1, 1, 1});
                break;
            }
        }
    }
    if (withSprites) DrawSprites(state);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void Renderer::DrawSprites(const State& state) {
    // Sprites are drawn afresh over a freshly composed screen every frame, so a sprite that
    // saves its background and one that does not look the same: neither leaves a trail.
    sprites_.clear();
    // The list holds pointers into the state, valid for this call alone, which is why it is
    // refilled each time.
    for (const Sprite& sprite : state.sprites.All())
        if (sprite.exists && sprite.visible && sprite.alpha > 0) sprites_.push_back(&sprite);
    std::sort(sprites_.begin(), sprites_.end(),
              [](const Sprite* a, const Sprite* b) { return a->order < b->order; });
    for (const Sprite* sprite : sprites_) {
        const Image* image = state.images.Find(sprite->image);
        const GLuint texture = images_.Get(state, sprite->image);
        if (image == nullptr || texture == 0) continue;
        // An alpha of 255 gives exactly 1, so an opaque sprite can go without blending; 128 gives
        // about 0.5 and always blends.
        const float opacity = static_cast<float>(sprite->alpha) / 255.0f;
        DrawQuad(static_cast<float>(sprite->x), static_cast<float>(sprite->y),
                 static_cast<float>(image->pixels.width), static_cast<float>(image->pixels.height),
                 sprite->angle, texture,
                 AlphaOfPicture(sprite->image, sprite->transparent != 0, opacity),
                 {1, 1, 1, opacity});
    }
}

// The output always has the size asked for, or is empty when the rectangle is inverted. It starts
// as opaque black and the part that lies on the screen is copied over it.
void Renderer::ReadScreen(int x1, int y1, int x2, int y2, Pixels& out) {
    out.width = std::max(0, x2 - x1);
    out.height = std::max(0, y2 - y1);
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
    const int cx1 = std::clamp(x1, 0, width_), cy1 = std::clamp(y1, 0, height_);
    const int cx2 = std::clamp(x2, 0, width_), cy2 = std::clamp(y2, 0, height_);
    if (cx2 <= cx1 || cy2 <= cy1) return;
    const int w = cx2 - cx1, h = cy2 - cy1;
    readBuffer_.resize(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, composed_);
    // When the screen was built in the window, it is in the back buffer until the swap.
    if (composed_ == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom: on a screen 480 high, rows 10 to 30 start at 480 - 30 =
    // 450.
    glReadPixels(cx1, height_ - cy2, w, h, GL_RGBA, GL_UNSIGNED_BYTE, readBuffer_.data());
    // OpenGL's rows run bottom to top; the engine's top to bottom.
    for (int row = 0; row < h; ++row) {
        const uint8_t* source = &readBuffer_[static_cast<size_t>(h - 1 - row) * w * 4];
        // Shifts by what was clipped off: with x1 = -5 the screen's column 0 lands in output
        // column 5.
        uint8_t* target =
            &out.rgba[(static_cast<size_t>(cy1 - y1 + row) * out.width + (cx1 - x1)) * 4];
        for (int x = 0; x < w; ++x) {
            // Alpha is not copied, so it stays 255 whatever the framebuffer holds.
            target[x * 4 + 0] = source[x * 4 + 0];
            target[x * 4 + 1] = source[x * 4 + 1];
            target[x * 4 + 2] = source[x * 4 + 2];
        }
    }
}

void Renderer::Show(int drawableWidth, int drawableHeight) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 1);
    // Clears the whole window, since the blit below leaves the bars untouched.
    glClear(GL_COLOR_BUFFER_BIT);
    // The largest picture of the screen's shape that fits, centred: bars fill the rest.
    const double scale = std::min(static_cast<double>(drawableWidth) / width_,
                                  static_cast<double>(drawableHeight) / height_);
    // A 640 by 480 screen in a 1920 by 1080 window: the scale is min(3, 2.25) = 2.25, the picture
    // 1440 by 1080, and x = (1920 - 1440) / 2 = 240.
    const int w = static_cast<int>(width_ * scale), h = static_cast<int>(height_ * scale);
    const int x = (drawableWidth - w) / 2, y = (drawableHeight - h) / 2;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.framebuffer);
    // At equal size the copy is exact; filtering is used just when the picture is scaled.
    glBlitFramebuffer(0, 0, width_, height_, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                      w == width_ && h == height_ ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
