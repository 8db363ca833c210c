// GLSL sources of the renderer (GLSL 3.30 core / ES 3.00 subset; the #version line is added).
#pragma once

#include <string>

namespace zd::gfx::shaders {

// Flat-shaded instanced meshes (instance extra.x: glow, extra.y: rim light).
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_m0;
layout(location = 3) in vec4 a_m1;
layout(location = 4) in vec4 a_m2;
layout(location = 5) in vec4 a_m3;
layout(location = 6) in vec4 a_color;
layout(location = 7) in vec4 a_extra;
uniform mat4 u_view_proj;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out float v_emissive;
out float v_rim;
void main() {
    mat4 model = mat4(a_m0, a_m1, a_m2, a_m3);
    vec4 world = model * vec4(a_pos, 1.0);
    v_world = world.xyz;
    v_normal = transpose(inverse(mat3(model))) * a_normal;
    v_color = a_color;
    v_emissive = a_extra.x;
    v_rim = a_extra.y;
    gl_Position = u_view_proj * world;
}
)";

// The light every lit shader shares, put in front of its own source: the moon (with its shadow
// map), the ambient, and the point lights of the screen tile a pixel lies in (light_grid.h: two
// float textures, the lights and each tile's list of them).
inline constexpr const char* kLighting = R"(
uniform vec3 u_moon_dir;
uniform vec3 u_moon_color;
uniform vec3 u_ambient;
uniform highp sampler2D u_lights;
uniform highp sampler2D u_light_tiles;
uniform int u_light_count;
uniform vec2 u_tile_size;
uniform highp sampler2DShadow u_shadow;
uniform mat4 u_shadow_matrix;
uniform float u_shadow_on;
// 1 where the moon reaches `world`, 0 in the shadow of something between; four taps soften the
// edge. Outside the mapped area everything is in moonlight.
float moonlit(vec3 world, vec3 n) {
    if (u_shadow_on < 0.5) return 1.0;
    vec4 p = u_shadow_matrix * vec4(world + n * 0.04, 1.0);
    vec3 q = p.xyz / p.w;
    if (q.x < 0.0 || q.x > 1.0 || q.y < 0.0 || q.y > 1.0 || q.z > 1.0) return 1.0;
    float t = 0.75 / 2048.0;
    float s = texture(u_shadow, vec3(q.xy + vec2(-t, -t), q.z));
    s += texture(u_shadow, vec3(q.xy + vec2(t, -t), q.z));
    s += texture(u_shadow, vec3(q.xy + vec2(-t, t), q.z));
    s += texture(u_shadow, vec3(q.xy + vec2(t, t), q.z));
    return s * 0.25;
}
// How far light `i` reaches `world` (0..1.6, by its range), and the way to it in `to`.
float light_reach(int i, vec3 world, out vec3 to, out vec3 color) {
    vec4 p = texelFetch(u_lights, ivec2(i * 2, 0), 0);
    color = texelFetch(u_lights, ivec2(i * 2 + 1, 0), 0).rgb;
    vec3 d = p.xyz - world;
    float dist = length(d);
    to = d / max(dist, 1e-4);
    float q = clamp(dist / p.w, 0.0, 1.0);
    return 1.6 * (1.0 - q * q) * (1.0 - q * q) / (1.0 + 0.15 * dist * dist);
}
// The point lights at `world` seen at window pixel `pixel`: each light's share facing it (`n`),
// and `flat_share` of it whatever the facing (a normal of zero: all of it flat). With `shine`
// above 0, `glint` gathers each light mirrored along `mirror` (water, wet things).
vec3 gather_lights(vec2 pixel, vec3 world, vec3 n, float flat_share, vec3 mirror, float shine,
                   out vec3 glint) {
    vec3 sum = vec3(0.0);
    glint = vec3(0.0);
    if (u_light_count == 0) return sum;
    ivec2 tile = clamp(ivec2(pixel / u_tile_size), ivec2(0), ivec2(15, 8));
    int base = tile.x * 13;
    int count = int(texelFetch(u_light_tiles, ivec2(base, tile.y), 0).r + 0.5);
    for (int k = 0; k < 12; ++k) {
        if (k >= count) break;
        int i = int(texelFetch(u_light_tiles, ivec2(base + 1 + k, tile.y), 0).r + 0.5);
        vec3 to, color;
        float reach = light_reach(i, world, to, color);
        sum += color * reach * (flat_share + (1.0 - flat_share) * max(dot(n, to), 0.0));
        if (shine > 0.0) glint += color * pow(max(dot(mirror, to), 0.0), shine) * min(reach * 4.0, 1.0);
    }
    return sum;
}
vec3 point_lights(vec2 pixel, vec3 world, vec3 n, float flat_share) {
    vec3 unused;
    return gather_lights(pixel, world, n, flat_share, vec3(0.0), 0.0, unused);
}
vec3 night_vision_green(vec3 c, float gain) {
    float l = dot(c, vec3(0.3, 0.59, 0.11));
    return vec3(0.2, 1.0, 0.3) * pow(clamp(l * gain, 0.0, 1.0), 0.75);
}
// Display gamma: keeps the dark night readable.
vec4 to_display(vec3 c) { return vec4(pow(max(c, vec3(0.0)), vec3(1.0 / 1.5)), 1.0); }
)";

// A lit shader's source: the shared lighting, then `body`.
inline std::string lit(const char* body);

// Flat-shaded meshes and models (after kLighting): moonlight, point lights, ambient, exponential
// fog, and a rim light on figures.
inline constexpr const char* kMeshFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in float v_emissive;
in float v_rim;
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform float u_night_vision;
out vec4 frag;
void main() {
    vec3 n = normalize(v_normal);
    float lit = max(dot(n, -u_moon_dir), 0.0);
    if (lit > 0.0) lit *= moonlit(v_world, n);
    vec3 light = u_ambient + u_moon_color * lit;
    // A little sky light from above keeps shaded sides from going flat black.
    light += u_ambient * 0.35 * max(n.y, 0.0);
    light += point_lights(gl_FragCoord.xy, v_world, n, 0.25);
    vec3 c = v_color.rgb * light + v_color.rgb * v_emissive;
    float fog = exp(-u_fog_density * length(v_world - u_eye));
    c = mix(u_fog_color, c, max(fog, v_emissive * 0.6));
    // Rim: a cold edge where the surface turns away from the eye, kept through the fog so a
    // figure's outline reads against the night at ten metres.
    float facing = clamp(dot(n, normalize(u_eye - v_world)), 0.0, 1.0);
    // Near, the lamps and the moon show the body; the rim grows with distance.
    float far_rim = 0.4 + 0.6 * smoothstep(2.0, 8.0, length(v_world - u_eye));
    c += vec3(0.42, 0.52, 0.78) * v_rim * far_rim * pow(1.0 - facing, 1.6) * max(fog, 0.6);
    if (u_night_vision > 0.5) c = night_vision_green(c, 2.5);
    frag = to_display(c);
}
)";

// Models: vertex colours, a per-vertex glow, GPU skinning from a joint texture (four texels a
// matrix, 64 matrices a row), and a cold rim light that keeps figures standing off the night.
inline constexpr const char* kModelVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_m0;
layout(location = 3) in vec4 a_m1;
layout(location = 4) in vec4 a_m2;
layout(location = 5) in vec4 a_m3;
layout(location = 6) in vec4 a_color;
layout(location = 7) in vec4 a_extra;
layout(location = 8) in vec4 a_vcolor;
layout(location = 9) in vec4 a_joints;
layout(location = 10) in vec4 a_weights;
layout(location = 11) in float a_glow;
uniform mat4 u_view_proj;
uniform highp sampler2D u_joints;
uniform int u_pose_joints;  // matrices in one pose of the models drawn
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out float v_emissive;
out float v_rim;
mat4 joint_matrix(int i) {
    ivec2 at = ivec2((i - (i / 64) * 64) * 4, i / 64);
    return mat4(texelFetch(u_joints, at, 0), texelFetch(u_joints, at + ivec2(1, 0), 0),
                texelFetch(u_joints, at + ivec2(2, 0), 0), texelFetch(u_joints, at + ivec2(3, 0), 0));
}
mat4 skin_at(int base) {
    mat4 skin = a_weights.x * joint_matrix(base + int(a_joints.x + 0.5));
    if (a_weights.y > 0.0) skin += a_weights.y * joint_matrix(base + int(a_joints.y + 0.5));
    if (a_weights.z > 0.0) skin += a_weights.z * joint_matrix(base + int(a_joints.z + 0.5));
    if (a_weights.w > 0.0) skin += a_weights.w * joint_matrix(base + int(a_joints.w + 0.5));
    return skin;
}
void main() {
    mat4 model = mat4(a_m0, a_m1, a_m2, a_m3);
    if (a_extra.z >= 0.0) {
        // A pose, or a_extra.w of the way from a clip's stored pose to the next one stored.
        int base = int(a_extra.z + 0.5);
        mat4 skin = skin_at(base);
        if (a_extra.w > 0.0)
            skin = skin * (1.0 - a_extra.w) + skin_at(base + u_pose_joints) * a_extra.w;
        model = model * skin;
    }
    vec4 world = model * vec4(a_pos, 1.0);
    v_world = world.xyz;
    v_normal = mat3(model) * a_normal;
    v_color = a_vcolor * a_color;
    v_emissive = max(a_glow, a_extra.x);
    v_rim = a_extra.y;
    gl_Position = u_view_proj * world;
}
)";

// The night sky behind everything: fog at the horizon, deep blue above, stars and the moon.
inline constexpr const char* kFullscreenVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_ndc = p;
    gl_Position = vec4(p, 0.999, 1.0);
}
)";

// Casts a ray per pixel: the clip-space point at depth 1 goes through the inverse view-projection,
// is divided by w, and the eye is taken off to leave a direction. That direction is cut into cells
// 1/420 wide, and about one cell in 400 (hash above 0.9975) holds a star whose brightness is a
// second hash. u_moon_dir points away from the moon, hence the minus: the disc is full within
// about 2.1 degrees of it and gone by 2.6. The closing power of 1/1.5 repeats to_display, so the
// horizon's fog matches fogged meshes; change the two together.
inline constexpr const char* kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inv_view_proj;
uniform vec3 u_eye;
uniform vec3 u_sky_color;
uniform vec3 u_fog_color;
uniform vec3 u_moon_dir;
uniform float u_night_vision;
out vec4 frag;
float hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
void main() {
    vec4 far = u_inv_view_proj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_eye);
    float up = dir.y;
    vec3 c = mix(u_fog_color, u_sky_color, smoothstep(-0.02, 0.45, up));
    c = mix(c, u_sky_color * 0.55, smoothstep(0.45, 1.0, up));
    vec3 cell = floor(dir * 420.0);
    float star = step(0.9975, hash(cell)) * smoothstep(0.05, 0.3, up);
    c += vec3(0.55, 0.6, 0.75) * star * hash(cell + 3.1);
    float m = dot(dir, -u_moon_dir);
    c += vec3(0.9, 0.92, 1.0) * smoothstep(0.9990, 0.9993, m);
    c += vec3(0.12, 0.14, 0.2) * pow(max(m, 0.0), 60.0);
    if (u_night_vision > 0.5) {
        float l = dot(c, vec3(0.3, 0.59, 0.11));
        c = vec3(0.2, 1.0, 0.3) * clamp(l * 3.0 + 0.05, 0.0, 1.0);
    }
    frag = vec4(pow(max(c, vec3(0.0)), vec3(1.0 / 1.5)), 1.0);
}
)";

// Night-vision film grain and vignette, blended over the scene.
inline constexpr const char* kGrainFragment = R"(
in vec2 v_ndc;
uniform float u_time;
uniform float u_aspect;
out vec4 frag;
float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
    float n = hash(floor(gl_FragCoord.xy) + vec2(u_time * 61.0, u_time * 17.0));
    float r = length(v_ndc * vec2(u_aspect, 1.0)) / max(u_aspect, 1.0);
    float vignette = smoothstep(0.55, 1.05, r);
    float scan = 0.5 + 0.5 * sin(gl_FragCoord.y * 1.7);
    vec3 grain = vec3(0.15, 0.7, 0.2) * n;
    frag = vec4(grain * (1.0 - vignette), max(vignette * 0.92, 0.10 + 0.05 * scan * n));
}
)";

// `inline` lets several source files include this definition. The result still lacks its #version
// line, which GLSL wants ahead of everything but blanks and comments, so it has to go in front of
// this whole string, not into `body`. A body must not declare the names of kLighting again:
// kMeshFragment uses u_ambient, moonlit and point_lights straight away. The finished program also
// needs the light textures laid out as kLighting reads them: the list of tile column 3 starts at
// texel 39 (3 * 13), with the count first and up to 12 light indices after it.
inline std::string lit(const char* body) {
    // The lighting comes first because GLSL needs a function declared before it is called. The
    // std::string makes `+` join text, since two bare char pointers cannot be added. `body` is
    // read up to its terminating zero, so it must not be null. Shader compiler messages count
    // lines from the start of the joined text, so an error in a body is reported beyond the length
    // of kLighting.
    return std::string(kLighting) + body;
}

}  // namespace zd::gfx::shaders
