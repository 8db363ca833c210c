// Small OpenGL helpers (GLES 3.0 subset): shader programs and error text.
#pragma once

#include <string>

#include "platform/desktop/gl_api.h"

namespace zd::gfx {

// Compiles and links a program from GLSL sources written without a #version line; the right one
// is prepended. Returns 0 and fills `error` on failure.
GLuint build_program(const char* vertex, const char* fragment, const char* name,
                     std::string& error);

}  // namespace zd::gfx
