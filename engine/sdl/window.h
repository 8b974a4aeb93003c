// The SDL window with its OpenGL 3.3 core context, and the display settings the game applies.
#pragma once

#include <array>
#include <string>

struct SDL_Window;

namespace engine {

struct Display;

class Window {
  public:
    // Opens the entry window: 640x480, empty caption, shown.
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Whether an OpenGL 3.3 core context is current.
    bool HasContext() const { return context_ != nullptr; }
    // Whether the display can show a picture of width x height at `depth` bits: a display mode
    // at least that large exists (the picture is scaled to the desktop, never shrunk below it).
    bool OffersMode(int width, int height, int depth) const;
    // Brings the window in line with the game's display settings; applies only what changed.
    void Apply(const Display& display);
    // The size of the drawable area in pixels.
    void DrawableSize(int& width, int& height) const;
    void Swap();
    unsigned Id() const;

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 640, height_ = 480;
    std::string title_;
    bool fullscreen_ = false;
    std::array<int, 3> layout_{0, 0, 0};  // style, caption, icon as last applied
    bool cursorHidden_ = false;
};

// VANTORRA_WINDOWED=1 keeps the game in a window when it asks for full screen.
bool WindowedOverride();

}  // namespace engine
