// The moon's shadow map: a depth picture of the play area around the view seen along the
// moonlight, drawn before the frame and read by the lit shaders (sampler unit 1). GLES 3.0 subset.
#pragma once

#include <string>

#include "platform/desktop/gl_api.h"
#include "platform/render/mat4.h"

namespace zd::gfx {

// World to the moon's clip space for a square `radius` metres around `center`, deep enough for
// anything `depth` metres above or below it along the light.
Mat4 moon_view_proj(Vec3 center, Vec3 moon_dir, float radius, float depth);

// Points a lit program (the mesh fragment shader) at the map: `matrix` is the map's texture
// matrix (16 floats), or null to light everything by the moon.
void set_shadow_uniforms(GLuint program, const float* matrix);

class MoonShadow {
  public:
    static constexpr int kSize = 2048;
    static constexpr GLuint kUnit = 1;
    MoonShadow() = default;
    ~MoonShadow();
    MoonShadow(const MoonShadow&) = delete;
    MoonShadow& operator=(const MoonShadow&) = delete;

    bool init(std::string& error);
    // Binds the depth target (remembering the framebuffer and viewport to go back to) and
    // clears it; the caller draws the casters with `view_proj()`, then calls end().
    void begin(Vec3 eye, Vec3 forward, Vec3 moon_dir);
    void end();
    // Binds the map to its unit for the lit shaders.
    void bind() const;
    const Mat4& view_proj() const { return view_proj_; }
    // World to the map's texture coordinates and depth (0..1).
    Mat4 texture_matrix() const;

  private:
    GLuint fbo_ = 0, depth_ = 0;
    GLint saved_fbo_ = 0, saved_viewport_[4] = {};
    Mat4 view_proj_;
};

}  // namespace zd::gfx
