// The forward renderer: sky, instanced flat-shaded meshes and skinned models with moonlight,
// point lights, ambient, fog and a rim light on figures, and the night-vision grain. Needs a
// current OpenGL 3.3 core context.
#pragma once

#include <string>

#include "platform/desktop/gl_api.h"
#include "platform/desktop/model_renderer.h"
#include "platform/desktop/scene_collect.h"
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
    // Draw calls issued by the last draw (meshes, sky and overlays).
    int last_draw_calls() const { return draw_calls_; }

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
};

}  // namespace zd::gfx
