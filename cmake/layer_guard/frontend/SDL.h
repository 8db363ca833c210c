// Guard: this layer may not use SDL2. only the frontends (src/platform/desktop, src/platform/web)
// draw, play sound and read devices
#error \
    "SDL2 is not for this layer: only the frontends (src/platform/desktop, src/platform/web) draw, play sound and read devices (see the layers at the top of CMakeLists.txt)"
