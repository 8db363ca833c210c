/*
 * Packs the frame's sprites into one instance buffer and draws them in up to two blended passes.
 * init() builds the program, the vertex array and a buffer of fixed size, and must succeed before
 * draw() does anything. draw() sorts the painted sprites to the front of the buffer and the
 * glowing ones to its tail, then aims the attributes at either part through bind_from(). The
 * vertex shader expands an instance into a quad and settles its light and fog; the fragment shader
 * cuts the shape out of that quad.
 */
#include "platform/desktop/effects_renderer.h"

#include <algorithm>

#include "platform/desktop/gl_util.h"
#include "platform/desktop/light_grid.h"
#include "platform/desktop/shaders.h"

namespace zd::gfx {

namespace {

// Corners of the quad from gl_VertexID; a streak lies along its axis, the rest face the eye. The
// painted sprites take the light at their centre (after kLighting): the ambient, the moon and the
// lamps and flashes of their screen tile, so smoke by a fire glows and blood under a lamp is red.
constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec4 a_pos_size;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec4 a_axis_shape;
layout(location = 3) in vec4 a_extra;
uniform mat4 u_view_proj;
uniform vec3 u_eye;
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform vec2 u_viewport;
out vec2 v_uv;
out vec4 v_color;
flat out int v_shape;
void main() {
    int id = gl_VertexID % 6;
    vec2 corner = vec2((id == 1 || id == 2 || id == 4) ? 1.0 : -1.0,
                       (id == 2 || id == 4 || id == 5) ? 1.0 : -1.0);
    vec3 center = a_pos_size.xyz;
    float size = a_pos_size.w;
    int shape = int(a_axis_shape.w + 0.5);
    vec3 world;
    if (shape == 2) {
        vec3 axis = a_axis_shape.xyz;
        vec3 across = cross(axis, center - u_eye);
        float l = length(across);
        across = l > 1e-6 ? across / l : u_right;
        world = center + axis * 0.5 * corner.x + across * size * 0.5 * corner.y;
    } else {
        float a = a_extra.x * 6.2831853;
        vec2 c = vec2(cos(a) * corner.x - sin(a) * corner.y, sin(a) * corner.x + cos(a) * corner.y);
        world = center + (u_right * c.x + u_up * c.y) * size * 0.5;
    }
    v_uv = corner;
    v_shape = shape;
    float fog = exp(-u_fog_density * length(center - u_eye));
    vec4 c = a_color;
    gl_Position = u_view_proj * vec4(world, 1.0);
    if (a_extra.y > 0.5) {
        c.rgb *= max(fog, 0.35);  // glowing: dimmed by the fog
    } else {
        vec4 at = u_view_proj * vec4(center, 1.0);
        vec2 pixel = at.w > 0.0 ? (at.xy / at.w * 0.5 + 0.5) * u_viewport : vec2(-1.0);
        vec3 light = u_ambient * 1.35 + u_moon_color * 0.6 + point_lights(pixel, center, vec3(0.0), 1.0);
        c.rgb = mix(u_fog_color, c.rgb * light, fog);
    }
    v_color = c;
}
)";

constexpr const char* kSpriteFragment = R"(
in vec2 v_uv;
in vec4 v_color;
flat in int v_shape;
uniform float u_night_vision;
out vec4 frag;
void main() {
    float r = length(v_uv);
    float a;
    if (v_shape == 1) {  // star: a hot centre and four thin rays
        float rays = max(exp(-abs(v_uv.x) * 14.0) * (1.0 - abs(v_uv.y)),
                         exp(-abs(v_uv.y) * 14.0) * (1.0 - abs(v_uv.x)));
        float d = abs(v_uv.x + v_uv.y) * 0.7071, e = abs(v_uv.x - v_uv.y) * 0.7071;
        float diag = max(exp(-d * 18.0), exp(-e * 18.0)) * max(0.0, 1.0 - r * 1.3) * 0.6;
        a = max(max(rays, diag), exp(-r * r * 9.0));
    } else if (v_shape == 2) {  // streak: bright along its middle
        a = (1.0 - abs(v_uv.y)) * (1.0 - v_uv.x * v_uv.x);
    } else if (v_shape == 3) {  // chunk: a hard-edged shard
        a = step(abs(v_uv.x) + abs(v_uv.y) * 0.6, 0.8);
    } else if (v_shape == 4) {  // puff: a soft ragged ball
        float ang = atan(v_uv.y, v_uv.x);
        float edge = 0.8 + 0.12 * sin(ang * 5.0) + 0.06 * sin(ang * 11.0 + 1.3);
        a = smoothstep(edge, edge * 0.35, r);
    } else {  // disc
        a = smoothstep(1.0, 0.45, r);
    }
    a *= v_color.a;
    if (a < 0.004) discard;
    vec3 c = v_color.rgb;
    if (u_night_vision > 0.5) {
        float l = dot(c, vec3(0.3, 0.59, 0.11));
        c = vec3(0.2, 1.0, 0.3) * clamp(l * 2.5, 0.0, 1.0);
    }
    frag = vec4(c, a);
}
)";

// A name that is not an active uniform of the program gives -1, which the glUniform calls ignore,
// so draw() can set the lighting values without checking which ones the linker kept.
GLint loc(GLuint p, const char* name) {
    return glGetUniformLocation(p, name);
}

}  // namespace

// init() makes the vertex array and the buffer after the program has linked, so a zero program
// means there is nothing to delete. Otherwise the GL context must still be current here.
EffectsRenderer::~EffectsRenderer() {
    if (!program_) return;
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
    glDeleteProgram(program_);
}

bool EffectsRenderer::init(std::string& error) {
    // kSpriteVertex uses u_ambient, u_moon_color and point_lights() without declaring them, so the
    // text from lit() has to supply them. A failed build leaves program_ at 0, which turns draw()
    // into a no-op.
    program_ =
        build_program(shaders::lit(kSpriteVertex).c_str(), kSpriteFragment, "sprites", error);
    if (!program_) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Null data reserves the storage without filling it. draw() writes into it with
    // glBufferSubData, which cannot grow it, hence the cap on the sprite count there.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxSprites * sizeof(GpuSprite)), nullptr,
                 GL_STREAM_DRAW);
    // A divisor of 1 advances these attributes once per instance, so the six vertices of a quad
    // share one GpuSprite and differ by gl_VertexID alone.
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    bind_from(0);
    glBindVertexArray(0);
    upload_.reserve(kMaxSprites);
    order_.reserve(kMaxSprites);
    return true;
}

// Makes instance 0 of the next draw read sprite `first`; the common GL 3.3 and ES 3.0 subset has
// no draw call with a base instance. The pointer call records whichever array buffer is bound, so
// vao_ and buffer_ must both be bound first. A GpuSprite is 16 floats, 64 bytes: with first = 10,
// attribute 2 starts at byte 640 + 32 = 672.
void EffectsRenderer::bind_from(size_t first) {
    for (GLuint a = 0; a < 4; ++a)
        glVertexAttribPointer(
            a, 4, GL_FLOAT, GL_FALSE, sizeof(GpuSprite),
            reinterpret_cast<void*>(first * sizeof(GpuSprite) + a * 4 * sizeof(float)));
}

int EffectsRenderer::draw(const std::vector<Sprite>& sprites, const SpriteView& view) {
    if (!program_ || sprites.empty()) return 0;
    // Sprites past the cap are dropped by their place in the list, before sorting, however near
    // they are.
    const size_t n = std::min(sprites.size(), kMaxSprites);
    // The painted sprites farthest first, then the glowing ones in any order.
    order_.clear();
    const Vec3 forward = view.rotation * Vec3{0, 0, 1};
    size_t painted = 0;
    for (size_t i = 0; i < n; ++i) {
        const Sprite& s = sprites[i];
        const float depth = dot(s.position - view.eye, forward);
        // The sort is descending, so -1e30 sends glowing sprites to the end and the first
        // `painted` entries are the painted ones. Depths 5 and 9 with one glowing sprite come out
        // as 9, 5, -1e30.
        order_.push_back({s.additive ? -1e30f : depth, static_cast<unsigned>(i)});
        if (!s.additive) ++painted;
    }
    std::sort(order_.begin(), order_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    upload_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Sprite& s = sprites[order_[i].second];
        upload_[i] = {{s.position.x, s.position.y, s.position.z, s.size},
                      {s.color.r, s.color.g, s.color.b, s.color.a},
                      {s.axis.x, s.axis.y, s.axis.z, static_cast<float>(s.shape)},
                      {s.spin, s.additive ? 1.0f : 0.0f, 0, 0}};
    }

    glUseProgram(program_);
    glUniformMatrix4fv(loc(program_, "u_view_proj"), 1, GL_FALSE, view.view_proj.m);
    const Vec3 right = view.rotation * Vec3{1, 0, 0}, up = view.rotation * Vec3{0, 1, 0};
    glUniform3f(loc(program_, "u_eye"), view.eye.x, view.eye.y, view.eye.z);
    glUniform3f(loc(program_, "u_right"), right.x, right.y, right.z);
    glUniform3f(loc(program_, "u_up"), up.x, up.y, up.z);
    glUniform3f(loc(program_, "u_fog_color"), view.fog_color.r, view.fog_color.g, view.fog_color.b);
    glUniform1f(loc(program_, "u_fog_density"), view.fog_density);
    glUniform1f(loc(program_, "u_night_vision"), view.night_vision);
    glUniform2f(loc(program_, "u_viewport"), view.width, view.height);
    glUniform3f(loc(program_, "u_moon_dir"), view.moon_dir.x, view.moon_dir.y, view.moon_dir.z);
    glUniform3f(loc(program_, "u_moon_color"), view.moon_color.r, view.moon_color.g,
                view.moon_color.b);
    glUniform3f(loc(program_, "u_ambient"), view.ambient.x, view.ambient.y, view.ambient.z);
    set_light_uniforms(program_, view.lights);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * sizeof(GpuSprite)),
                    upload_.data());
    glEnable(GL_DEPTH_TEST);
    // If sprites wrote depth, the faint edge of one quad could hide another sprite drawn later
    // behind it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    int calls = 0;
    if (painted > 0) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        bind_from(0);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(painted));
        ++calls;
    }
    if (n > painted) {
        // Addition gives the same result in whatever order the sprites come, which is why the tail
        // needs no depth sort. Source alpha still scales what is added.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        bind_from(painted);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(n - painted));
        ++calls;
    }
    bind_from(0);
    glBindVertexArray(0);
    // Depth writes have to be back on before the next depth clear, because glClear obeys the depth
    // mask. Face culling stays off and program_ stays in use on return.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    return calls;
}

}  // namespace zd::gfx
