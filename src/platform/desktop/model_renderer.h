// Draws models: every instance of one model in a single instanced call, skinned on the GPU with
// joint matrices kept in a float texture (four texels a matrix, read with texelFetch: GLES 3.0 and
// WebGL 2 alike). Models are uploaded once, the first time they are drawn; so are the clips'
// stored poses (FrameScene::baked), at the texture's start, while the poses made for this frame
// alone (cross-fades, previews) follow them and are sent every frame.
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
    int draw(const std::vector<ModelInstance>& instances, const SkinPalettes& skins,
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
    // Sends the stored poses not sent yet and this frame's; returns the texture index of the
    // frame's first matrix.
    int upload_joints(const SkinPalettes& skins);
    void upload_rows(int row, const Mat4* matrices, size_t count);

    std::map<std::string, GpuModel> gpu_;  // by file: a reloaded library finds its uploads
    GLuint program_ = 0, joint_texture_ = 0;
    int joint_rows_ = 0;
    unsigned baked_store_ = 0;  // the store whose first baked_sent_ matrices the texture holds
    size_t baked_sent_ = 0;
    // The figures of each model in a draw, kept between frames: no allocation per frame.
    struct Group {
        const Model* model = nullptr;
        std::vector<const ModelInstance*> figures;
    };
    std::vector<Group> groups_;
    std::vector<float> instance_data_;
};

}  // namespace zd::gfx
