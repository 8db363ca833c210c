/*
 * Draws a frame with OpenGL in a fixed order: sky, unit meshes, models, water, sprites and, under
 * night vision, a layer of grain. init has to succeed with a GL context current before draw or
 * draw_preview is called. draw uploads the lights and the mesh instances once; the shadow pass and
 * the visible pass then both draw those instances through draw_meshes. The moon's matrix found in
 * the shadow pass is handed to the meshes and the models alike. draw_preview stands apart: it
 * renders one model into a texture of its own and gives the window's framebuffer and viewport
 * back.
 */
#include "platform/desktop/renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/desktop/gl_util.h"
#include "platform/desktop/shaders.h"
#include "platform/log.h"

namespace zd::gfx {

namespace {

// One instance as the vertex shader reads it: 24 floats without gaps, split in init into six
// attributes of four floats. A change of order or size here has to be made there too.
struct GpuInstance {
    float model[16];
    float color[4];
    float extra[4];
};

// Gives -1 for a name the linked program does not use; glUniform calls ignore that location, so a
// misspelt name fails silently.
GLint loc(GLuint p, const char* name) {
    return glGetUniformLocation(p, name);
}
// glUniform writes to the program in use, so p must already be current; it serves only to look the
// name up.
void set3(GLuint p, const char* n, Vec3 v) {
    glUniform3f(loc(p, n), v.x, v.y, v.z);
}
// The alpha is dropped, as the uniform has three components.
void set3(GLuint p, const char* n, Color c) {
    glUniform3f(loc(p, n), c.r, c.g, c.b);
}

}  // namespace

// Needs the GL context still current. Without a mesh program nothing is deleted, so a renderer
// that was never initialised can go without a context. After a partly failed init the remaining
// names may be 0, which the glDelete calls ignore.
Renderer::~Renderer() {
    if (!mesh_program_) return;
    for (auto& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.instances);
    }
    for (auto& [key, t] : previews_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    glDeleteVertexArrays(1, &empty_vao_);
    glDeleteProgram(mesh_program_);
    glDeleteProgram(sky_program_);
    glDeleteProgram(grain_program_);
}

bool Renderer::init(std::string& error) {
    mesh_program_ = build_program(shaders::kMeshVertex,
                                  shaders::lit(shaders::kMeshFragment).c_str(), "mesh", error);
    sky_program_ = build_program(shaders::kFullscreenVertex, shaders::kSkyFragment, "sky", error);
    grain_program_ =
        build_program(shaders::kFullscreenVertex, shaders::kGrainFragment, "grain", error);
    if (!mesh_program_ || !sky_program_ || !grain_program_) return false;
    if (!models_.init(error)) return false;
    if (!effects_.init(error)) return false;
    if (!water_.init(error) || !lights_.init(error)) return false;
    std::string shadow_error;
    // The shadow map is the one optional part: when it fails, init still succeeds and draw skips
    // the shadow pass.
    shadows_ = shadow_.init(shadow_error);
    if (!shadows_) report_error("renderer: " + shadow_error + "; the moon casts no shadows");
    // The full-screen passes read no vertex attributes, but a core profile still wants a vertex
    // array bound for every draw.
    glGenVertexArrays(1, &empty_vao_);
    for (size_t k = 0; k < static_cast<size_t>(UnitMesh::Count); ++k) {
        MeshBuffers& m = meshes_[k];
        std::vector<MeshVertex> v = build_unit_mesh(static_cast<UnitMesh>(k));
        m.vertex_count = static_cast<GLsizei>(v.size());
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertices);
        glGenBuffers(1, &m.instances);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)),
                     v.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // The pointer call records the buffer bound at that moment, so the vertex buffer must be
        // bound here and the instance buffer before the loop below.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(sizeof(Vec3)));
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        // Attributes 2 to 5 carry the matrix, 6 the colour and 7 the extras. For a = 4 the offset
        // is 4 * 4 * 4 = 64 bytes, just past the 16 matrix floats.
        for (GLuint a = 0; a < 6; ++a) {
            glEnableVertexAttribArray(2 + a);
            glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                                  reinterpret_cast<void*>(a * 4 * sizeof(float)));
            // A divisor of 1 advances the attribute once per instance instead of once per vertex.
            glVertexAttribDivisor(2 + a, 1);
        }
    }
    glBindVertexArray(0);
    return true;
}

void Renderer::draw(const FrameScene& f, const RenderSettings& rs, int width, int height,
                    float time) {
    draw_calls_ = 0;
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the depth mask, so with writes left off the old depths would survive the
    // clear.
    glDepthMask(GL_TRUE);
    glClearColor(rs.fog_color.r, rs.fog_color.g, rs.fog_color.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float nv = f.night_vision ? 1.0f : 0.0f;

    // Sky.
    glDisable(GL_DEPTH_TEST);
    // With the depth test off nothing is written to the depth buffer either, so the sky stays
    // behind everything drawn later.
    glUseProgram(sky_program_);
    Mat4 inv = inverse(f.view_proj);
    glUniformMatrix4fv(loc(sky_program_, "u_inv_view_proj"), 1, GL_FALSE, inv.m);
    set3(sky_program_, "u_eye", f.eye);
    set3(sky_program_, "u_sky_color", rs.sky_color);
    set3(sky_program_, "u_fog_color", rs.fog_color);
    set3(sky_program_, "u_moon_dir", normalized(f.moon_dir));
    glUniform1f(loc(sky_program_, "u_night_vision"), nv);
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++draw_calls_;

    // Meshes, one instanced call per unit mesh.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    GLuint p = mesh_program_;
    glUseProgram(p);
    glUniformMatrix4fv(loc(p, "u_view_proj"), 1, GL_FALSE, f.view_proj.m);
    set3(p, "u_eye", f.eye);
    set3(p, "u_moon_dir", normalized(f.moon_dir));
    set3(p, "u_moon_color", f.moon_color);
    const float amb = rs.ambient_intensity;
    set3(p, "u_ambient",
         Vec3{rs.ambient_color.r * amb, rs.ambient_color.g * amb, rs.ambient_color.b * amb});
    // The upload comes before the first use: meshes, models, water and sprites all take this
    // frame's lights from lights_.
    lights_.upload(f.lights, f.view_proj, f.eye, width, height);
    set_light_uniforms(p, &lights_);
    set3(p, "u_fog_color", rs.fog_color);
    glUniform1f(loc(p, "u_fog_density"), rs.fog ? rs.fog_density : 0.0f);
    glUniform1f(loc(p, "u_night_vision"), nv);

    std::vector<GpuInstance> data;
    for (size_t k = 0; k < static_cast<size_t>(UnitMesh::Count); ++k) {
        const auto& list = f.instances[k];
        if (list.empty()) continue;
        MeshBuffers& m = meshes_[k];
        data.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            const Instance& in = list[i];
            std::copy(in.model.m, in.model.m + 16, data[i].model);
            data[i].color[0] = in.color.r, data[i].color[1] = in.color.g;
            data[i].color[2] = in.color.b, data[i].color[3] = in.color.a;
            data[i].extra[0] = in.emissive, data[i].extra[1] = in.rim;
            data[i].extra[2] = data[i].extra[3] = 0;
        }
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        auto bytes = static_cast<GLsizeiptr>(data.size() * sizeof(GpuInstance));
        // The capacity counts instances and only grows. With room for 100, a list of 60 overwrites
        // the start of the buffer and one of 120 reallocates it; stale entries past the end are
        // not drawn, because the draw uses the list's own size.
        if (data.size() > m.capacity) {
            glBufferData(GL_ARRAY_BUFFER, bytes, data.data(), GL_STREAM_DRAW);
            m.capacity = data.size();
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data.data());
        }
    }

    // The moon's shadow map from the same instances and models; what is held at the eye (the
    // arms and the gun) casts none.
    const float* shadow_matrix = nullptr;
    // Declared outside the block because shadow_matrix points into it and is read until the models
    // and the water are drawn.
    Mat4 shadow_texture;
    if (shadows_ && f.has_camera) {
        shadow_.begin(f.eye, f.rotation * Vec3{0, 0, 1}, normalized(f.moon_dir));
        // The mesh program is lent to the shadow pass with the moon's matrix; the camera's matrix
        // and the lights are put back after it.
        glUniformMatrix4fv(loc(p, "u_view_proj"), 1, GL_FALSE, shadow_.view_proj().m);
        set_shadow_uniforms(p, nullptr);
        set_light_uniforms(p, nullptr);
        draw_meshes(f, false);
        casters_.clear();
        for (const ModelInstance& mi : f.models) {
            const Vec3 at{mi.world.at(0, 3), mi.world.at(1, 3), mi.world.at(2, 3)};
            // Judged by the distance of the model's origin alone, so any model within 1.5 of the
            // eye is left out, not just the held ones. Unit meshes are not filtered.
            if (distance(at, f.eye) > 1.5f) casters_.push_back(mi);
        }
        SceneLighting caster;
        caster.view_proj = shadow_.view_proj();
        models_.draw(casters_, f.palettes(), caster);
        shadow_.end();
        shadow_texture = shadow_.texture_matrix();
        shadow_matrix = shadow_texture.m;
        shadow_.bind();
        // Drawing the models may have changed the program, and the uniforms below must reach the
        // mesh program.
        glUseProgram(p);
        glUniformMatrix4fv(loc(p, "u_view_proj"), 1, GL_FALSE, f.view_proj.m);
        set_light_uniforms(p, &lights_);
        glEnable(GL_CULL_FACE);
    }
    // Set on every frame, also without a shadow pass: uniforms keep their values in the program,
    // so last frame's matrix would otherwise stay in force.
    set_shadow_uniforms(p, shadow_matrix);
    draw_calls_ += draw_meshes(f, true);

    // Models, one instanced call per model.
    SceneLighting light;
    // The same values the meshes received, so that both kinds of geometry are lit and fogged
    // alike; water and sprites draw on them too.
    light.view_proj = f.view_proj;
    light.eye = f.eye;
    light.moon_dir = normalized(f.moon_dir);
    light.moon_color = f.moon_color;
    light.ambient = {rs.ambient_color.r * amb, rs.ambient_color.g * amb, rs.ambient_color.b * amb};
    light.lights = &lights_;
    light.fog_color = rs.fog_color;
    light.fog_density = rs.fog ? rs.fog_density : 0.0f;
    light.night_vision = nv;
    light.shadow_matrix = shadow_matrix;
    draw_calls_ += models_.draw(f.models, f.palettes(), light);
    // Culling stays off for the water, the sprites and the grain, until the next frame's meshes
    // turn it on again.
    glDisable(GL_CULL_FACE);
    draw_calls_ += water_.draw(f.water, light, rs.sky_color, time);

    // Effects over the lit scene.
    SpriteView sprite_view;
    sprite_view.view_proj = f.view_proj, sprite_view.eye = f.eye, sprite_view.rotation = f.rotation;
    sprite_view.fog_color = rs.fog_color, sprite_view.fog_density = light.fog_density;
    sprite_view.night_vision = nv;
    sprite_view.moon_dir = light.moon_dir, sprite_view.moon_color = light.moon_color;
    sprite_view.ambient = light.ambient, sprite_view.lights = &lights_;
    sprite_view.width = static_cast<float>(width), sprite_view.height = static_cast<float>(height);
    draw_calls_ += effects_.draw(f.sprites.sprites(), sprite_view);
    glDisable(GL_DEPTH_TEST);

    if (f.night_vision) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(grain_program_);
        // The time changes the grain from frame to frame. A height of 0 falls back to an aspect of
        // 1 instead of dividing by zero.
        glUniform1f(loc(grain_program_, "u_time"), time);
        glUniform1f(loc(grain_program_, "u_aspect"),
                    height > 0 ? static_cast<float>(width) / height : 1.0f);
        glBindVertexArray(empty_vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        ++draw_calls_;
    }
    glUseProgram(0);
}

// Draws the instances that draw has already uploaded, with the program and uniforms the caller has
// set, and returns the number of draw calls. With view false the culling state is left as the
// shadow pass has it.
int Renderer::draw_meshes(const FrameScene& f, bool view) {
    int calls = 0;
    for (size_t k = 0; k < static_cast<size_t>(UnitMesh::Count); ++k) {
        const auto& list = f.instances[k];
        if (list.empty()) continue;
        const MeshBuffers& m = meshes_[k];
        // The plane is seen from both sides.
        if (view && static_cast<UnitMesh>(k) == UnitMesh::Plane) glDisable(GL_CULL_FACE);
        glBindVertexArray(m.vao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, m.vertex_count, static_cast<GLsizei>(list.size()));
        if (view) glEnable(GL_CULL_FACE);
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

// Returns a texture the renderer keeps owning, one per p.object; the next call for the same object
// draws over it. Returns 0 without a model, for an empty size or when the framebuffer is
// incomplete.
GLuint Renderer::draw_preview(const ModelInstance& p, const std::vector<Mat4>& joints, int width,
                              int height, int window_width, int window_height) {
    if (!p.model || width <= 0 || height <= 0) return 0;
    Target& t = previews_[p.object];
    // Storage is remade only when the size changes. The GL names are kept, so the texture's id
    // survives a resize.
    if (t.width != width || t.height != height) {
        if (!t.fbo) {
            glGenFramebuffers(1, &t.fbo);
            glGenTextures(1, &t.color);
            glGenRenderbuffers(1, &t.depth);
        }
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // The default minifying filter expects mipmaps; without this the texture would be
        // incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        t.width = width, t.height = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return 0;
    }
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Zero alpha leaves the area around the body transparent.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Frame the whole body from the front, a little above its middle.
    const Model& m = *p.model;
    // Only two corners are transformed and a rotation may swap them, hence the absolute difference
    // here and the minimum for the eye. The floor of 0.1 keeps a flat model from giving no
    // distance.
    Vec3 lo = transform_point(p.world, m.bounds_min), hi = transform_point(p.world, m.bounds_max);
    const float tall = std::max(std::fabs(hi.y - lo.y), 0.1f);
    const float fov = 30, aspect = static_cast<float>(width) / static_cast<float>(height);
    // Half the height to be seen: 12% more than the body needs, or enough that a narrow picture is
    // as wide as the body is tall. For a body of 1.8, aspect 1 gives max(1.008, 0.9) = 1.008 and
    // aspect 0.5 gives max(1.008, 1.8) = 1.8.
    const float half = std::max(tall * 0.56f, tall * 0.5f / aspect);
    // fov * pi / 360 is half the angle in radians. A half of 1.008 gives 1.008 / tan(15 degrees) +
    // 0.5, about 4.26.
    const float dist = half / std::tan(fov * 3.14159265f / 360.0f) + 0.5f;
    // The distance is measured from z = 0 and x is fixed at 0, so p.world has to stand the body
    // near that axis.
    const Vec3 eye{0, std::min(lo.y, hi.y) + tall * 0.5f, dist};
    // An unturned view looks along +Z; the half turn makes it face back towards the body.
    const Quat look = Quat::euler(0, 180, 0);
    SceneLighting light;
    light.view_proj = perspective(fov, aspect, 0.05f, dist + 10) * view_matrix(eye, look);
    light.eye = eye;
    light.moon_dir = normalized(Vec3{0.4f, -0.6f, -0.7f});
    light.moon_color = {0.9f, 0.88f, 0.82f, 1};
    light.ambient = {0.42f, 0.44f, 0.5f};
    light.fog_color = {0, 0, 0, 1};
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    preview_.assign(1, p);
    models_.draw(preview_, SkinPalettes{&joints, nullptr, 0}, light);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The preview's viewport would otherwise stay in force for whatever is drawn to the window
    // next.
    glViewport(0, 0, window_width, window_height);
    return t.color;
}

}  // namespace zd::gfx
