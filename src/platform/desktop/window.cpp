/*
 * Brings up SDL video, a window and an OpenGL context in that order, and takes them down in
 * reverse. Each step of open stores what it made in a member at once, so after a failure at any
 * point the destructor releases just the parts that exist. The remaining methods use the window
 * unchecked and need an open that succeeded.
 */
#include "platform/desktop/window.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

namespace zd {

namespace {

constexpr const char* kHeadlessHint = "; to run with no window, use --headless";

// SDL falls back to drivers that show nothing when no display server answers; a player would
// wait for a window that never appears. They are used only when SDL_VIDEODRIVER asks for them.
bool invisible_driver_unasked() {
    // SDL_VIDEODRIVER may hold a comma-separated list, so the driver in use is searched for inside
    // it: "x11,dummy" counts as asking for dummy.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0))
        return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return !(asked && std::strstr(asked, driver));
}

}  // namespace

Window::~Window() {
    // The context belongs to the window and the window to the video subsystem, so the order
    // matters.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

bool Window::open(const std::string& title, int width, int height, bool fullscreen, bool hidden,
                  std::string& error) {
    // These two hints stop SDL from making mouse events out of touches and touches out of mouse
    // events; otherwise one contact would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("cannot open a display: ") + SDL_GetError() + kHeadlessHint;
        return false;
    }
    // Set before the next check, so that the destructor shuts the subsystem down even if open
    // fails from here on.
    video_ = true;
    if (invisible_driver_unasked()) {
        const char* x = std::getenv("DISPLAY");
        const char* wl = std::getenv("WAYLAND_DISPLAY");
        error = std::string("no display to open a window on (DISPLAY is ") +
                (x && *x ? std::string("'") + x + "'" : std::string("unset")) +
                ", WAYLAND_DISPLAY is " +
                (wl && *wl ? std::string("'") + wl + "'" : std::string("unset")) + ")" +
                kHeadlessHint;
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they must come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (!window_) {
        error = std::string("cannot create a window: ") + SDL_GetError() + kHeadlessHint;
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error =
            std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError() + kHeadlessHint;
        return false;
    }
    // The query needs a current context, which SDL_GL_CreateContext has just made. Version 3.3
    // reads as 33; a driver with 31 is reported as "3.1".
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL driver offers version " + std::to_string(epoxy_gl_version() / 10) +
                "." + std::to_string(epoxy_gl_version() % 10) + "; 3.3 is needed" + kHeadlessHint;
        return false;
    }
    // A hidden window shows nothing, so its swaps need not wait for the screen's refresh.
    SDL_GL_SetSwapInterval(hidden ? 0 : 1);
    return true;
}

void Window::toggle_fullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::drawable_size(int& w, int& h) const {
    SDL_GL_GetDrawableSize(window_, &w, &h);
}

float Window::pixel_ratio() const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // A 1280 wide window with a 2560 pixel drawable gives 2. Only the widths are compared.
    return ww > 0 ? static_cast<float>(dw) / ww : 1.0f;
}

}  // namespace zd
