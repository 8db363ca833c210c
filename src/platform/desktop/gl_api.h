// The OpenGL API the renderer and the UI drawing use: OpenGL 3.3 core through libepoxy on the
// desktop, OpenGL ES 3.0 (WebGL 2) in the browser. The code keeps to their common subset.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
