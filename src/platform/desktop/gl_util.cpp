/*
 * Builds a shader program in stages, compiling both shaders and then linking them. Each failure
 * releases the GL objects made so far, writes the driver's log to the error string and returns 0.
 * A current GL context is required.
 */
#include "platform/desktop/gl_util.h"

#include <vector>

namespace zd::gfx {

namespace {

#ifdef __EMSCRIPTEN__
// GLSL wants #version before anything else, so this header is passed as the first of the two
// source strings.
constexpr const char* kHeader = "#version 300 es\nprecision highp float;\n";
#else
constexpr const char* kHeader = "#version 330 core\nprecision highp float;\n";
#endif

GLuint compile(GLenum kind, const char* src, const char* name, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* parts[2] = {kHeader, src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The extra zeroed byte keeps the text terminated, even when the driver reports an empty
        // log.
        std::vector<char> log(static_cast<size_t>(len) + 1);
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string("shader '") + name + "' (" +
                (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + ") failed: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint build_program(const char* vertex, const char* fragment, const char* name,
                     std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, name, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; they go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        // Longer link logs are cut to fit, still terminated.
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader program '") + name + "' failed to link: " + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace zd::gfx
