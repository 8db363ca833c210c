// Guard: this layer may not use OpenGL. only the frontends (src/platform/desktop, src/platform/web)
// draw, play sound and read devices
#error \
    "OpenGL is not for this layer: only the frontends (src/platform/desktop, src/platform/web) draw, play sound and read devices (see the layers at the top of CMakeLists.txt)"
