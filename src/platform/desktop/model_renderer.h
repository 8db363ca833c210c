// Draws models: every instance of one model in a single instanced call, skinned on the GPU with
// joint matrices kept in a float texture (four texels a matrix, read with texelFetch: GLES 3.0 and
// WebGL 2 alike). Models are uploaded once, the first time they are drawn.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/desktop/gl_api.h"
#include "platform/desktop/scene_collect.h"
#include "platform/render/model.h"

namespace zd::gfx {

class LightGrid;

// The lights and fog a model draw shares with the primitive meshes.
struct SceneLighting {
    Mat4 view_proj;
    Vec3 eye;
    Vec3 moon_dir;
    Color moon_color;
    Vec3 ambient;
    const LightGrid* lights = nullptr;  // the frame's point lights; null: none
    Color fog_color;
    float fog_density = 0;
    float night_vision = 0;
    const float* shadow_matrix = nullptr;  // world to the moon's shadow map; null: no shadows
};

class ModelRenderer {
  public:
    ModelRenderer() = default;
    ~ModelRenderer();
    ModelRenderer(const ModelRenderer&) = delete;
    ModelRenderer& operator=(const ModelRenderer&) = delete;

    bool init(std::string& error);
    // Draws the instances grouped by model; returns the draw calls issued.
    int draw(const std::vector<ModelInstance>& instances, const std::vector<Mat4>& joints,
             const SceneLighting& light);
    // Models uploaded so far.
    size_t uploaded() const { return gpu_.size(); }

  private:
    struct GpuModel {
        GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
        GLsizei index_count = 0;
        size_t capacity = 0;
    };
    GpuModel& upload(const Model& m);
    void upload_joints(const std::vector<Mat4>& joints);

    std::map<std::string, GpuModel> gpu_;  // by file: a reloaded library finds its uploads
    GLuint program_ = 0, joint_texture_ = 0;
    int joint_rows_ = 0;
};

}  // namespace zd::gfx
