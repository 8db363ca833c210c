// The SDL2 window with its OpenGL 3.3 core context (resizable, high-DPI aware, F11 fullscreen).
#pragma once

#include <SDL.h>

#include <string>

namespace zd {

class Window {
  public:
    ~Window();
    // False with the reason when no window or GL context can be made.
    bool open(const std::string& title, int width, int height, bool fullscreen, bool hidden,
              std::string& error);
    void toggle_fullscreen();
    void swap() { SDL_GL_SwapWindow(window_); }
    // Drawable size in pixels (larger than the window size on high-DPI screens).
    void drawable_size(int& w, int& h) const;
    // Window pixels to drawable pixels.
    float pixel_ratio() const;
    SDL_Window* sdl() const { return window_; }
    uint32_t id() const { return SDL_GetWindowID(window_); }

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool video_ = false;
};

}  // namespace zd
