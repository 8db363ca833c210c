/*
 * Renders and serves a depth map seen along the moonlight. Each frame begin() places an
 * orthographic view near the eye and redirects drawing into the map, the caller draws the casters,
 * and end() goes back to the saved framebuffer and viewport. After that, bind() and
 * set_shadow_uniforms() give lit programs the map and the matrix from texture_matrix(), which
 * rests on the view begin() stored.
 */
#include "platform/desktop/moon_shadow.h"

#include <cmath>

namespace zd::gfx {

Mat4 moon_view_proj(Vec3 center, Vec3 moon_dir, float radius, float depth) {
    const Vec3 dir = normalized(moon_dir);
    // Within about 18 degrees of vertical the cross product with the y axis shrinks toward zero
    // and gives no steady direction, so the x axis stands in.
    const Vec3 ref = std::fabs(dir.y) > 0.95f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    const Vec3 right = normalized(cross(ref, dir));
    const Vec3 up = cross(dir, right);
    // Snapped to whole texels so the shadows' edges stay still while the view moves.
    const float texel = 2 * radius / MoonShadow::kSize;
    // With radius 36 a texel is 72 / 2048 = 0.03516 m, so a cx of 1.0 becomes 28 texels, 0.98438.
    // Depth isn't snapped, as moving along the light shifts no texel.
    float cx = dot(center, right), cy = dot(center, up);
    cx = std::floor(cx / texel) * texel, cy = std::floor(cy / texel) * texel;
    const float cz = dot(center, dir);
    Mat4 m;
    // Each row projects onto one axis and scales it, so `radius` metres sideways or `depth` metres
    // along moon_dir from the centre reach the edge of clip space at 1.
    const Vec3 rows[3] = {right * (1 / radius), up * (1 / radius), dir * (1 / depth)};
    const float offs[3] = {-cx / radius, -cy / radius, -cz / depth};
    for (int r = 0; r < 3; ++r) {
        m.at(r, 0) = rows[r].x, m.at(r, 1) = rows[r].y, m.at(r, 2) = rows[r].z;
        m.at(r, 3) = offs[r];
    }
    return m;
}

void set_shadow_uniforms(GLuint program, const float* matrix) {
    // Set even without a matrix: left at 0, the sampler would share a unit with u_joints, and GL
    // refuses to draw when samplers of different types do. The program must be in use.
    glUniform1i(glGetUniformLocation(program, "u_shadow"), static_cast<GLint>(MoonShadow::kUnit));
    glUniform1f(glGetUniformLocation(program, "u_shadow_on"), matrix ? 1.0f : 0.0f);
    if (matrix)
        glUniformMatrix4fv(glGetUniformLocation(program, "u_shadow_matrix"), 1, GL_FALSE, matrix);
}

MoonShadow::~MoonShadow() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
}

bool MoonShadow::init(std::string& error) {
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Reads return the result of a comparison instead of a depth: 1 where the reference is no
    // farther than the stored depth, so lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo_);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment, so colour output and reading are switched off; desktop GL may
    // otherwise call the framebuffer incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        error = "the moon's shadow map: the depth framebuffer is not complete";
        return false;
    }
    return true;
}

void MoonShadow::begin(Vec3 eye, Vec3 forward, Vec3 moon_dir) {
    // The area the player sees most: centred a little ahead of the eye.
    Vec3 ahead{forward.x, 0, forward.z};
    const float l = length(ahead);
    // The centre lies 12 m ahead on the level. Looking straight up or down leaves almost no level
    // part, so the eye itself is used rather than dividing by nearly zero.
    const Vec3 center = eye + (l > 1e-3f ? ahead * (12 / l) : Vec3{});
    view_proj_ = moon_view_proj(center, moon_dir, 36, 80);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved_fbo_);
    glGetIntegerv(GL_VIEWPORT, saved_viewport_);
    // The map is drawn into, so it must not stay bound for reading meanwhile (WebGL refuses every
    // draw into a framebuffer whose texture a sampler unit still holds).
    glActiveTexture(GL_TEXTURE0 + kUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, kSize, kSize);
    // glClear obeys the depth mask, so writing must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the moon, so lit surfaces don't shade
    // themselves.
    glPolygonOffset(2.0f, 4.0f);
}

// The depth test, depth function, depth mask and culling stay as begin() set them; the next pass
// must choose its own.
void MoonShadow::end() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(saved_fbo_));
    glViewport(saved_viewport_[0], saved_viewport_[1], saved_viewport_[2], saved_viewport_[3]);
}

void MoonShadow::bind() const {
    glActiveTexture(GL_TEXTURE0 + kUnit);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glActiveTexture(GL_TEXTURE0);
}

Mat4 MoonShadow::texture_matrix() const {
    Mat4 bias;
    // Maps -1..1 to 0..1 on each axis: -1 gives 0, and 0 gives 0.5.
    for (int r = 0; r < 3; ++r) bias.at(r, r) = 0.5f, bias.at(r, 3) = 0.5f;
    return bias * view_proj_;
}

}  // namespace zd::gfx
