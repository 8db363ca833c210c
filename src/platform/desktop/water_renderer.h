// Draws the frame's water surfaces (FrameScene::water): a grid over each surface's top face,
// moved by a swell of a few summed waves, with ripples in its normals, the night sky and the moon
// mirrored in it by the Fresnel term, the lamps' glints, lighter shallows and foam where it meets
// its shore ring, and the same fog as the rest of the scene. One draw call per surface. GLES 3.0.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop/gl_api.h"
#include "platform/desktop/model_renderer.h"
#include "platform/desktop/water_surface.h"

namespace zd::gfx {

class WaterRenderer {
  public:
    // Cells along each side of the grid (finer towards its middle).
    static constexpr int kCells = 160;
    WaterRenderer() = default;
    ~WaterRenderer();
    WaterRenderer(const WaterRenderer&) = delete;
    WaterRenderer& operator=(const WaterRenderer&) = delete;

    bool init(std::string& error);
    // Draws into the lit scene (depth-tested and written); `sky` is the render settings' sky
    // colour, `time` seconds that move the waves. Returns the draw calls issued.
    int draw(const std::vector<WaterSurface>& surfaces, const SceneLighting& light, Color sky,
             float time);

  private:
    GLuint program_ = 0, vao_ = 0, vertices_ = 0, indices_ = 0;
    GLsizei index_count_ = 0;
};

}  // namespace zd::gfx
