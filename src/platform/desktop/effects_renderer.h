// Draws the frame's effect sprites (FrameScene::sprites) as camera-facing quads in two instanced
// calls: the painted ones (smoke, dust, blood, debris) blended over the scene farthest first,
// then the glowing ones (flashes, fire, sparks, tracers) added on top; the painted ones are lit.
// Depth-tested against the scene, never writing depth. The instance buffer is sized once for
// kMaxSprites.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop/gl_api.h"
#include "platform/desktop/particle_sprites.h"
#include "platform/render/mat4.h"
#include "platform/render/render.h"

namespace zd::gfx {

class LightGrid;

struct SpriteView {
    Mat4 view_proj;
    Vec3 eye;
    Quat rotation;
    Color fog_color;
    float fog_density = 0;
    float night_vision = 0;
    // The light the painted sprites take.
    Vec3 moon_dir{0, -1, 0};
    Color moon_color;
    Vec3 ambient;
    const LightGrid* lights = nullptr;
    float width = 1, height = 1;  // the view's pixels
};

class EffectsRenderer {
  public:
    EffectsRenderer() = default;
    ~EffectsRenderer();
    EffectsRenderer(const EffectsRenderer&) = delete;
    EffectsRenderer& operator=(const EffectsRenderer&) = delete;

    bool init(std::string& error);
    // Returns the draw calls issued (0, 1 or 2).
    int draw(const std::vector<Sprite>& sprites, const SpriteView& view);

  private:
    struct GpuSprite {
        float position[4];  // xyz, size
        float color[4];
        float axis[4];   // xyz, shape
        float extra[4];  // spin, additive
    };
    void bind_from(size_t first);
    GLuint program_ = 0, vao_ = 0, buffer_ = 0;
    std::vector<GpuSprite> upload_;
    std::vector<std::pair<float, unsigned>> order_;
};

}  // namespace zd::gfx
