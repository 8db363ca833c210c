// The forward renderer: sky, instanced flat-shaded meshes and skinned models with moonlight,
// point lights, ambient, fog and a rim light on figures, and the night-vision grain. Needs a
// current OpenGL 3.3 core context.
#pragma once

#include <map>
#include <string>

#include "platform/desktop/effects_renderer.h"
#include "platform/desktop/gl_api.h"
#include "platform/desktop/light_grid.h"
#include "platform/desktop/model_renderer.h"
#include "platform/desktop/moon_shadow.h"
#include "platform/desktop/scene_collect.h"
#include "platform/desktop/water_renderer.h"
#include "platform/render/render.h"

namespace zd::gfx {

class Renderer {
  public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool init(std::string& error);
    // Draws the frame into the current framebuffer of `width` x `height` pixels.
    void draw(const FrameScene& frame, const RenderSettings& settings, int width, int height,
              float time);
    // Draw calls issued by the last draw for the view (meshes, sky, effects and overlays; the
    // moon's shadow map takes as many again for the meshes and models).
    int last_draw_calls() const { return draw_calls_; }
    // Draws a UI panel's model (FrameScene::previews) into its own picture of `width` x `height`
    // pixels, framed whole and lit like a studio, on a clear background; returns the texture
    // (0 if it cannot be made). Leaves the window's framebuffer bound.
    GLuint draw_preview(const ModelInstance& preview, const std::vector<Mat4>& joints, int width,
                        int height, int window_width, int window_height);

  private:
    struct MeshBuffers {
        GLuint vao = 0, vertices = 0, instances = 0;
        GLsizei vertex_count = 0;
        size_t capacity = 0;
    };
    MeshBuffers meshes_[static_cast<size_t>(UnitMesh::Count)];
    GLuint mesh_program_ = 0, sky_program_ = 0, grain_program_ = 0, empty_vao_ = 0;
    int draw_calls_ = 0;
    ModelRenderer models_;
    EffectsRenderer effects_;
    WaterRenderer water_;
    LightGrid lights_;
    // Draws the unit-mesh instances already uploaded (`view`: the lit pass, else the shadow's);
    // returns the draw calls.
    int draw_meshes(const FrameScene& f, bool view);
    MoonShadow shadow_;
    bool shadows_ = false;
    std::vector<ModelInstance> casters_;
    std::vector<ModelInstance> preview_;  // the one figure of a panel picture
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    std::map<const void*, Target> previews_;
};

}  // namespace zd::gfx
