/*
 * Draws water surfaces as one shared flat grid that the vertex shader lifts into moving waves and
 * the fragment shader lights, reflects, fogs and edges with foam. `init` builds the program and
 * then the grid's buffers; it has to succeed, with a GL context current, before `draw` does
 * anything. Each `draw` sets the frame's camera, lights, fog and time once, then sets every
 * surface's own values and draws the same grid again. Both shader stages evaluate the same swell
 * from world position and time, so the lit slopes follow the moving shape.
 */
#include "platform/desktop/water_renderer.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/desktop/gl_util.h"
#include "platform/desktop/light_grid.h"
#include "platform/desktop/moon_shadow.h"
#include "platform/desktop/shaders.h"

namespace zd::gfx {

namespace {

// The swell: four long waves from different quarters, each running at the speed deep water gives
// its length, summed; `grad` is the slope of the surface. Both stages use it.
constexpr const char* kSwell = R"(
uniform float u_time;
uniform float u_waves;
uniform vec3 u_center;
uniform float u_shore;
uniform float u_shallows;
const vec4 kLength = vec4(11.0, 7.3, 4.6, 2.9);
const vec4 kHeight = vec4(0.42, 0.28, 0.18, 0.12);
float wave(vec2 p, vec2 dir, float len, float amp, float phase, inout vec2 grad) {
    float k = 6.2831853 / len;
    float w = sqrt(9.8 * k);
    float a = k * dot(dir, p) - w * u_time + phase;
    grad += amp * k * cos(a) * dir;
    return amp * sin(a);
}
float swell(vec2 p, float scale, out vec2 grad) {
    grad = vec2(0.0);
    float a = u_waves * 0.5 * scale;
    float h = wave(p, vec2(0.96, 0.28), kLength.x, a * kHeight.x, 0.0, grad);
    h += wave(p, vec2(-0.37, 0.93), kLength.y, a * kHeight.y, 1.7, grad);
    h += wave(p, vec2(0.66, -0.75), kLength.z, a * kHeight.z, 4.1, grad);
    h += wave(p, vec2(-0.98, -0.2), kLength.w, a * kHeight.w, 2.6, grad);
    return h;
}
// Calmer in the shallows, where the swell runs out of depth.
float calm(vec2 p) {
    if (u_shore <= 0.0) return 1.0;
    return mix(0.45, 1.0, smoothstep(u_shore, u_shore + max(u_shallows, 0.5) * 2.0,
                                     length(p - u_center.xz)));
}
)";

// The grid lies at y = 0.5 in model space, so the model matrix decides the resting level. The
// swell is added after that transform and takes world x and z: wave heights are not stretched by
// the surface's scale, and surfaces side by side share one wave pattern. Only y moves, which lets
// the fragment stage recompute the slope from the x and z it receives.
constexpr const char* kWaterVertex = R"(
layout(location = 0) in vec2 a_grid;
uniform mat4 u_view_proj;
uniform mat4 u_model;
out vec3 v_world;
out float v_height;
void main() {
    vec4 world = u_model * vec4(a_grid.x, 0.5, a_grid.y, 1.0);
    vec2 grad;
    float h = swell(world.xz, calm(world.xz), grad);
    world.y += h;
    v_world = world.xyz;
    v_height = h;
    gl_Position = u_view_proj * world;
}
)";

// Colours build up in order: lit body, sky reflection, glow, fog, moon glints, foam, then night
// vision and display conversion. With no shore radius `out_m` is 1e4, which reads as deep water
// and skips the foam. The foam's `ang` is multiplied by whole numbers (7 and 3) so that the surge
// joins up where `atan` jumps from pi to -pi; a fraction would leave a seam. `reach` runs from
// 0.35 to 1.25 while the next line moves in from 2.25 to 1.75, so the two approach each other
// without meeting.
constexpr const char* kWaterFragment = R"(
in vec3 v_world;
in float v_height;
uniform vec3 u_eye;
uniform vec3 u_deep;
uniform vec3 u_shallow;
uniform float u_glow;
uniform vec3 u_sky_color;
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform float u_night_vision;
out vec4 frag;
// Short ripples over the swell, only in the slope; they fade with distance before they shimmer.
vec2 ripples(vec2 p, float fade) {
    vec2 g = vec2(0.0);
    float a = 0.018 * fade;
    wave(p, vec2(0.8, 0.6), 1.3, a, 0.3, g);
    wave(p, vec2(-0.6, 0.8), 0.83, a * 0.8, 2.2, g);
    wave(p, vec2(0.1, -1.0), 0.57, a * 0.6, 5.0, g);
    wave(p * 1.37, vec2(-0.9, -0.44), 0.41, a * 0.5, 0.9, g);
    return g;
}
void main() {
    vec3 to_eye = u_eye - v_world;
    float dist = length(to_eye);
    vec3 v = to_eye / max(dist, 1e-4);
    vec2 grad;
    swell(v_world.xz, calm(v_world.xz), grad);
    // Far off, a pixel spans whole waves: their slopes even out rather than shimmer in bands.
    grad *= mix(1.0, 0.3, smoothstep(12.0, 60.0, dist));
    grad += ripples(v_world.xz, exp(-dist / 14.0));
    vec3 n = normalize(vec3(-grad.x, 1.0, -grad.y));

    // Out from the shore: lighter water, then deep.
    float out_m = u_shore > 0.0 ? length(v_world.xz - u_center.xz) - u_shore : 1e4;
    float deep = smoothstep(0.0, max(u_shallows, 0.01), out_m);
    vec3 body = mix(u_shallow, u_deep, deep);

    float moon = moonlit(v_world, vec3(0.0, 1.0, 0.0));
    vec3 mirror = reflect(-v, n);
    vec3 glints;
    vec3 lamps = gather_lights(gl_FragCoord.xy, v_world, n, 0.3, mirror, 90.0, glints);
    vec3 light = u_ambient * 1.2 + u_moon_color * max(dot(n, -u_moon_dir), 0.0) * moon + lamps;
    vec3 c = body * light;

    // The night sky in the water, strongest at a glancing look.
    vec3 sky = mix(u_fog_color, u_sky_color, smoothstep(-0.02, 0.45, mirror.y));
    float fresnel = 0.03 + 0.97 * pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 5.0);
    c = mix(c, sky * 1.6 + u_ambient * 0.15, clamp(fresnel, 0.0, 0.6));
    // The water's own glow (its material's), which no reflection hides: the sea stays teal.
    c += body * u_glow * 0.6;

    // The fog over it. The sea keeps a little of its colour far off, as glowing things do, and
    // its bright parts (the moon's road, the foam) read further still.
    float fog = exp(-u_fog_density * dist);
    c = mix(u_fog_color, c, max(fog, u_glow * 1.6));
    float bright = max(fog, 0.4);
    // The moon's road: a hard glint and a wider sheen round it, broken by the ripples.
    float m = max(dot(mirror, -u_moon_dir), 0.0);
    c += vec3(0.9, 0.92, 1.0) * (pow(m, 380.0) * 2.2 + pow(m, 40.0) * 0.12) * moon * bright;
    c += glints * 0.8 * fog;

    // Foam where the water breaks on the shore, swelling and drawing back, the next wave's line
    // coming in behind it, and a little on the crests.
    if (u_shore > 0.0) {
        float ang = atan(v_world.z - u_center.z, v_world.x - u_center.x);
        float surge = 0.5 + 0.5 * sin(u_time * 0.9 + ang * 7.0 + sin(ang * 3.0 + u_time * 0.3) * 2.0);
        float reach = 0.35 + 0.9 * surge;
        float lace = sin(v_world.x * 4.7 + u_time * 0.8 + sin(v_world.z * 1.3)) *
                     sin(v_world.z * 4.1 - u_time * 0.6 + sin(v_world.x * 1.1));
        lace = smoothstep(-0.35, 0.6, lace);
        float edge = 1.0 - smoothstep(reach * 0.3, reach, out_m);
        // Inside the ring the land's edge may fall short of it (a mesh's straight sides): the
        // water there is all surf, up to two metres in.
        float foam = max(1.0 - smoothstep(0.0, 0.25, out_m), edge * lace) * step(-2.0, out_m);
        float next = 1.0 - smoothstep(0.0, 0.2, abs(out_m - (reach + 0.5 + 1.4 * (1.0 - surge))));
        foam = max(foam, next * (0.35 + 0.65 * lace) * 0.75);
        foam = max(foam, smoothstep(0.7, 1.0, v_height / max(u_waves * 0.5, 0.01)) * 0.3 * deep * lace);
        vec3 foam_light = u_ambient * 1.6 + u_moon_color * 0.9 * moon + lamps;
        vec3 foam_color = mix(u_fog_color, vec3(0.66, 0.72, 0.75) * foam_light, bright);
        c = mix(c, foam_color, clamp(foam, 0.0, 0.9));
    }

    if (u_night_vision > 0.5) c = night_vision_green(c, 2.5);
    frag = to_display(c);
}
)";

// GL gives -1 for a name the linked program does not use, and setting a uniform at -1 is silently
// ignored, so a misspelt name shows up only as a wrong picture.
GLint loc(GLuint p, const char* name) {
    return glGetUniformLocation(p, name);
}

// -0.5 .. 0.5 across the grid, the cells finer towards the middle (where the view mostly is).
float grid_place(int i) {
    const float u = 2.0f * static_cast<float>(i) / WaterRenderer::kCells - 1.0f;
    // The factor is 1 at the rim, so the ends stay at exactly -0.5 and 0.5, and `fabs` keeps the
    // two halves symmetrical. Halfway out, u = 0.5 gives 0.25 * 0.65 = 0.1625 where even spacing
    // would give 0.25.
    return 0.5f * u * (0.3f + 0.7f * std::fabs(u));
}

}  // namespace

WaterRenderer::~WaterRenderer() {
    // `program_` stands for all four GL objects, since `init` creates the others only after the
    // program has been built. Otherwise the context must still be current here.
    if (!program_) return;
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertices_);
    glDeleteBuffers(1, &indices_);
    glDeleteProgram(program_);
}

bool WaterRenderer::init(std::string& error) {
    // The swell text goes in front because GLSL needs its functions and uniforms declared before
    // they are used.
    const std::string vertex = std::string(kSwell) + kWaterVertex;
    const std::string fragment = shaders::lit(kSwell) + kWaterFragment;
    program_ = build_program(vertex.c_str(), fragment.c_str(), "water", error);
    // Returning here leaves `program_` at 0, which turns `draw` and the destructor into no-ops.
    if (!program_) return false;
    constexpr int n = kCells + 1;
    // With 255 cells a side there are 256 * 256 = 65536 points, the last at index 65535, the most
    // a `uint16_t` holds.
    static_assert(n * n <= 65536, "the grid's indices are 16-bit");
    std::vector<float> grid;
    grid.reserve(static_cast<size_t>(n * n * 2));
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) grid.push_back(grid_place(x)), grid.push_back(grid_place(z));
    std::vector<uint16_t> index;
    index.reserve(static_cast<size_t>(kCells * kCells * 6));
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            // Points were pushed with x running fastest, so (x, z) has index z * n + x. The
            // corners of the first cell are 0, 1, n and n + 1.
            const auto a = static_cast<uint16_t>(z * n + x), b = static_cast<uint16_t>(a + 1),
                       c = static_cast<uint16_t>(a + n), d = static_cast<uint16_t>(c + 1);
            // Two triangles share the diagonal b-c, both wound the same way.
            for (uint16_t i : {a, c, b, b, c, d}) index.push_back(i);
        }
    index_count_ = static_cast<GLsizei>(index.size());
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // The vertex array records this binding, so it must be made while `vao_` is bound; `draw` then
    // binds only `vao_`.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index.size() * sizeof(uint16_t)),
                 index.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    return true;
}

// Returns the number of draw calls made, one per surface, or 0 without touching GL state when
// there is nothing to draw.
int WaterRenderer::draw(const std::vector<WaterSurface>& surfaces, const SceneLighting& l,
                        Color sky, float time) {
    if (!program_ || surfaces.empty()) return 0;
    const GLuint p = program_;
    glUseProgram(p);
    glUniformMatrix4fv(loc(p, "u_view_proj"), 1, GL_FALSE, l.view_proj.m);
    glUniform3f(loc(p, "u_eye"), l.eye.x, l.eye.y, l.eye.z);
    glUniform3f(loc(p, "u_moon_dir"), l.moon_dir.x, l.moon_dir.y, l.moon_dir.z);
    glUniform3f(loc(p, "u_moon_color"), l.moon_color.r, l.moon_color.g, l.moon_color.b);
    glUniform3f(loc(p, "u_ambient"), l.ambient.x, l.ambient.y, l.ambient.z);
    glUniform3f(loc(p, "u_sky_color"), sky.r, sky.g, sky.b);
    glUniform3f(loc(p, "u_fog_color"), l.fog_color.r, l.fog_color.g, l.fog_color.b);
    glUniform1f(loc(p, "u_fog_density"), l.fog_density);
    glUniform1f(loc(p, "u_night_vision"), l.night_vision);
    // Kept within an hour, so that the waves' phases stay exact in single precision.
    glUniform1f(loc(p, "u_time"), std::fmod(time, 3600.0f));
    set_light_uniforms(p, l.lights);
    set_shadow_uniforms(p, l.shadow_matrix);
    // The water is drawn opaque and writes depth, and with culling off it shows from below too.
    // These settings stay in force after the call.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(vao_);
    int calls = 0;
    for (const WaterSurface& s : surfaces) {
        glUniformMatrix4fv(loc(p, "u_model"), 1, GL_FALSE, s.world.m);
        glUniform3f(loc(p, "u_center"), s.center.x, s.center.y, s.center.z);
        glUniform1f(loc(p, "u_shore"), s.shore_radius);
        glUniform1f(loc(p, "u_shallows"), s.shallows);
        glUniform3f(loc(p, "u_deep"), s.deep.r, s.deep.g, s.deep.b);
        glUniform3f(loc(p, "u_shallow"), s.shallow.r, s.shallow.g, s.shallow.b);
        glUniform1f(loc(p, "u_glow"), s.emissive);
        // The four swell heights add up to 1 and are scaled by half this value, so a value of 1
        // lifts a crest at most 0.5 above the resting level.
        glUniform1f(loc(p, "u_waves"), s.waves);
        glDrawElements(GL_TRIANGLES, index_count_, GL_UNSIGNED_SHORT, nullptr);
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

}  // namespace zd::gfx
