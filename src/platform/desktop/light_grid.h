// The frame's point lights sorted into screen tiles: each pixel adds up the lights whose reach
// covers its part of the view, not only the few nearest the eye, so every lamp of a long street
// lights the ground under it. The tiles are worked out on the CPU once a frame (testable without
// a window) and read by the lit shaders from two float textures (texelFetch: GLES 3.0 and WebGL 2
// alike), so the draw calls stay as they are however many lights there are.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/gl_api.h"
#include "platform/render/mat4.h"

namespace zd::gfx {

struct PointLight;

constexpr int kLightTileCols = 16, kLightTileRows = 9;
// Lights a tile keeps (the first of the frame's list, which comes nearest first).
constexpr int kLightsPerTile = 12;
// Lights the frame may hold in all.
constexpr int kMaxFrameLights = 256;

struct LightTiles {
    std::array<uint8_t, kLightTileCols * kLightTileRows> count{};
    std::array<uint16_t, kLightTileCols * kLightTileRows * kLightsPerTile> index{};
    int lights_in(int col, int row) const {
        return count[static_cast<size_t>(row * kLightTileCols + col)];
    }
    uint16_t light(int col, int row, int k) const {
        return index[static_cast<size_t>((row * kLightTileCols + col) * kLightsPerTile + k)];
    }
};

// The tiles (columns x0..x1, rows y0..y1, row 0 at the bottom of the view) a light's reach may
// touch seen through `view_proj` from `eye`; false when it is wholly out of view.
bool light_tile_span(const PointLight& light, const Mat4& view_proj, Vec3 eye, int& x0, int& y0,
                     int& x1, int& y1);

// Sorts the first kMaxFrameLights of `lights` into `tiles`.
void sort_lights_into_tiles(const std::vector<PointLight>& lights, const Mat4& view_proj, Vec3 eye,
                            LightTiles& tiles);

// The lights and their tiles on the GPU (texture units 2 and 3).
class LightGrid {
  public:
    static constexpr GLuint kLightUnit = 2, kTileUnit = 3;
    LightGrid() = default;
    ~LightGrid();
    LightGrid(const LightGrid&) = delete;
    LightGrid& operator=(const LightGrid&) = delete;

    bool init(std::string& error);
    // Sorts and uploads the frame's lights for a view of `width` x `height` pixels.
    void upload(const std::vector<PointLight>& lights, const Mat4& view_proj, Vec3 eye, int width,
                int height);
    // Binds the textures and points a lit program at them.
    void apply(GLuint program) const;
    const LightTiles& tiles() const { return tiles_; }

  private:
    GLuint lights_ = 0, tile_texture_ = 0;
    int count_ = 0;
    float tile_w_ = 1, tile_h_ = 1;
    LightTiles tiles_;
    std::vector<float> light_data_, tile_data_;
};

// Points a lit program at `grid`, or at no point lights when it is null.
void set_light_uniforms(GLuint program, const LightGrid* grid);

}  // namespace zd::gfx
