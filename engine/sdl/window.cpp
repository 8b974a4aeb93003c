#include "window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "core/state.h"

namespace engine {

bool WindowedOverride() {
    const char* value = std::getenv("VANTORRA_WINDOWED");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

Window::Window() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The 3D view is drawn straight into the window, so it asks for a depth buffer; without one
    // on offer the renderer draws through a picture of its own.
    for (const int depthBits : {24, 0}) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
        window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                                   height_, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        if (window_ != nullptr) break;
    }
    if (window_ == nullptr) return;
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) return;
    SDL_GL_MakeCurrent(window_, context_);
    // The engine paces frames itself (900/rate ms); waiting for the display's refresh as well
    // would stretch every frame to the next vertical blank.
    SDL_GL_SetSwapInterval(0);
}

Window::~Window() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

bool Window::OffersMode(int width, int height, int depth) const {
    if (depth != 16 && depth != 24 && depth != 32) return false;
    const auto fits = [&](const SDL_DisplayMode& mode) {
        const int bits = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
        return mode.w >= width && mode.h >= height && (depth == 16 || bits >= 24);
    };
    const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
    const int count = SDL_GetNumDisplayModes(display < 0 ? 0 : display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display < 0 ? 0 : display, i, &mode) == 0 && fits(mode)) return true;
    }
    SDL_DisplayMode desktop;
    return SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &desktop) == 0 && fits(desktop);
}

void Window::Apply(const Display& display) {
    if (window_ == nullptr) return;
    if (display.title != title_) {
        title_ = display.title;
        SDL_SetWindowTitle(window_, title_.c_str());
    }
    // The entry window has the standard frame; a layout set later decides it: with a standard
    // style or a caption bar the window is framed, otherwise borderless. SDL cannot drop the
    // icon alone, so the icon flag changes nothing.
    const std::array<int, 3> layout{display.layoutStyle, display.layoutCaption, display.layoutIcon};
    if (layout != layout_) {
        layout_ = layout;
        const bool bordered = display.layoutCaption != 0 || display.layoutStyle != 0;
        SDL_SetWindowBordered(window_, bordered ? SDL_TRUE : SDL_FALSE);
    }
    const bool fullscreen = display.fullscreen && !WindowedOverride();
    if (display.windowWidth > 0 && display.windowHeight > 0 &&
        (display.windowWidth != width_ || display.windowHeight != height_)) {
        width_ = display.windowWidth;
        height_ = display.windowHeight;
        SDL_SetWindowSize(window_, width_, height_);
        if (!fullscreen_)
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    if (fullscreen != fullscreen_) {
        fullscreen_ = fullscreen;
        // Desktop full screen keeps the desktop's mode; the renderer scales the picture into it
        // and letterboxes it.
        SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    if (display.mouseHidden != cursorHidden_) {
        cursorHidden_ = display.mouseHidden;
        SDL_ShowCursor(cursorHidden_ ? SDL_DISABLE : SDL_ENABLE);
    }
}

void Window::DrawableSize(int& width, int& height) const {
    width = width_;
    height = height_;
    if (window_ != nullptr) SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::Swap() {
    if (window_ != nullptr && context_ != nullptr) SDL_GL_SwapWindow(window_);
}

unsigned Window::Id() const {
    return window_ != nullptr ? SDL_GetWindowID(window_) : 0;
}

}  // namespace engine
