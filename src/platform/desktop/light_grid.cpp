/*
 * Sorts the frame's point lights into a coarse grid of screen tiles and passes both to the shaders
 * as float textures. upload() runs first: it bins the lights on the CPU through light_tile_span()
 * and fills the two textures. set_light_uniforms() then binds them for a program, through apply(),
 * or sets a light count of zero when there is no grid. The tiles hold indices into the light list,
 * so both textures must come from the same upload.
 */
#include "platform/desktop/light_grid.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/scene_collect.h"

namespace zd::gfx {

namespace {

constexpr int kTileTexels = kLightsPerTile + 1;  // a tile's count, then its lights
static_assert(kLightTileCols == 16 && kLightTileRows == 9 && kLightsPerTile == 12,
              "the lit shaders read the tiles with these numbers (shaders.h, kLighting)");

}  // namespace

// Finds the inclusive range of tiles a light may reach, by projecting the eight corners of the
// cube around its range. It errs towards too many tiles, since a missing one would cut the light
// off at a tile edge. False means the light can be skipped for this view.
bool light_tile_span(const PointLight& light, const Mat4& view_proj, Vec3 eye, int& x0, int& y0,
                     int& x1, int& y1) {
    const float r = std::max(light.range, 0.01f);
    x0 = y0 = 0, x1 = kLightTileCols - 1, y1 = kLightTileRows - 1;
    // From inside its reach (or nearly) a light may touch any pixel.
    if (distance(light.position, eye) < r * 1.05f + 0.1f) return true;
    float lo_x = 1e30f, lo_y = 1e30f, hi_x = -1e30f, hi_y = -1e30f;
    int behind = 0;
    for (int c = 0; c < 8; ++c) {
        // The bits of c choose the signs: c = 5 gives +r, -r, +r.
        const Vec3 corner = light.position + Vec3{c & 1 ? r : -r, c & 2 ? r : -r, c & 4 ? r : -r};
        const float* m = view_proj.m;  // column-major
        const float x = m[0] * corner.x + m[4] * corner.y + m[8] * corner.z + m[12];
        const float y = m[1] * corner.x + m[5] * corner.y + m[9] * corner.z + m[13];
        const float w = m[3] * corner.x + m[7] * corner.y + m[11] * corner.z + m[15];
        // A corner at or behind the eye plane has no usable projection, as dividing by its w would
        // flip it or blow it up.
        if (w <= 1e-4f) {
            ++behind;
            continue;
        }
        lo_x = std::min(lo_x, x / w), hi_x = std::max(hi_x, x / w);
        lo_y = std::min(lo_y, y / w), hi_y = std::max(hi_y, y / w);
    }
    if (behind == 8) return false;
    if (behind > 0) return true;  // the box reaches round the eye: keep it everywhere
    if (hi_x < -1 || lo_x > 1 || hi_y < -1 || lo_y > 1) return false;
    // Maps -1..1 to a tile number: with 16 columns, 0.25 gives 0.625 * 16 = 10. The clamp brings
    // an edge at exactly 1, which would give 16, back to 15, along with edges beyond the screen.
    auto tile = [](float ndc, int n) {
        return std::clamp(static_cast<int>(std::floor((ndc * 0.5f + 0.5f) * n)), 0, n - 1);
    };
    x0 = tile(lo_x, kLightTileCols), x1 = tile(hi_x, kLightTileCols);
    y0 = tile(lo_y, kLightTileRows), y1 = tile(hi_y, kLightTileRows);
    return true;
}

// A full tile turns away further lights, so those early in the list win and the caller's order
// decides which ones survive in a crowded tile. Only the counts are reset; index slots past a
// tile's count hold old values and must not be read.
void sort_lights_into_tiles(const std::vector<PointLight>& lights, const Mat4& view_proj, Vec3 eye,
                            LightTiles& tiles) {
    tiles.count.fill(0);
    const size_t n = std::min(lights.size(), static_cast<size_t>(kMaxFrameLights));
    for (size_t i = 0; i < n; ++i) {
        int x0, y0, x1, y1;
        if (!light_tile_span(lights[i], view_proj, eye, x0, y0, x1, y1)) continue;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const size_t t = static_cast<size_t>(y * kLightTileCols + x);
                if (tiles.count[t] >= kLightsPerTile) continue;
                tiles.index[t * kLightsPerTile + tiles.count[t]] = static_cast<uint16_t>(i);
                ++tiles.count[t];
            }
    }
}

LightGrid::~LightGrid() {
    if (lights_) glDeleteTextures(1, &lights_);
    if (tile_texture_) glDeleteTextures(1, &tile_texture_);
}

bool LightGrid::init(std::string& /*error*/) {
    auto make = [](GLuint& t, GLint format, GLenum channels, int w, int h) {
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        // The textures hold data rather than pictures, so blending neighbouring texels would mix
        // unrelated values. The default minifying filter would also expect mipmaps, which are not
        // made here.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, channels, GL_FLOAT, nullptr);
    };
    // A light takes two RGBA texels, which is the 8 floats per light in light_data_. The tile
    // texture has one row per tile row and 13 texels per tile, so it is 16 * 13 = 208 wide and 9
    // high.
    make(lights_, GL_RGBA32F, GL_RGBA, kMaxFrameLights * 2, 1);
    make(tile_texture_, GL_R32F, GL_RED, kLightTileCols * kTileTexels, kLightTileRows);
    glBindTexture(GL_TEXTURE_2D, 0);
    light_data_.assign(static_cast<size_t>(kMaxFrameLights) * 8, 0.0f);
    tile_data_.assign(static_cast<size_t>(kLightTileCols * kTileTexels * kLightTileRows), 0.0f);
    return true;
}

void LightGrid::upload(const std::vector<PointLight>& lights, const Mat4& view_proj, Vec3 eye,
                       int width, int height) {
    count_ = static_cast<int>(std::min(lights.size(), static_cast<size_t>(kMaxFrameLights)));
    // Tile size in pixels, 120 by 120 for a 1920 by 1080 view. The lower bound of 1 keeps it from
    // reaching zero in an empty or tiny view.
    tile_w_ = std::max(1.0f, static_cast<float>(width) / kLightTileCols);
    tile_h_ = std::max(1.0f, static_cast<float>(height) / kLightTileRows);
    sort_lights_into_tiles(lights, view_proj, eye, tiles_);
    // Without textures the count, tile size and CPU tiles are still up to date; just the GL part
    // is skipped.
    if (!lights_) return;
    for (int i = 0; i < count_; ++i) {
        const PointLight& l = lights[static_cast<size_t>(i)];
        float* d = &light_data_[static_cast<size_t>(i) * 8];
        d[0] = l.position.x, d[1] = l.position.y, d[2] = l.position.z;
        // The same lower bound as in light_tile_span(), so the shader's range matches the one used
        // for binning.
        d[3] = std::max(l.range, 0.01f);
        d[4] = l.color.r, d[5] = l.color.g, d[6] = l.color.b, d[7] = 0;
    }
    for (int y = 0; y < kLightTileRows; ++y)
        for (int x = 0; x < kLightTileCols; ++x) {
            // Tile (3, 2) starts at (2 * 16 + 3) * 13 = 455. Texels after the n indices keep
            // values from earlier frames, so a reader has to stop at the count in the first texel.
            float* d = &tile_data_[static_cast<size_t>((y * kLightTileCols + x) * kTileTexels)];
            const int n = tiles_.lights_in(x, y);
            d[0] = static_cast<float>(n);
            for (int k = 0; k < n; ++k) d[1 + k] = tiles_.light(x, y, k);
        }
    glBindTexture(GL_TEXTURE_2D, lights_);
    if (count_ > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, count_ * 2, 1, GL_RGBA, GL_FLOAT,
                        light_data_.data());
    // Sent even with no lights, so that the counts of the last frame are replaced by zeros.
    glBindTexture(GL_TEXTURE_2D, tile_texture_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kLightTileCols * kTileTexels, kLightTileRows, GL_RED,
                    GL_FLOAT, tile_data_.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The program must be in use, since glUniform acts on the current one. Unit 0 is made active again
// so that later texture binds do not replace the grid's textures.
void LightGrid::apply(GLuint program) const {
    glActiveTexture(GL_TEXTURE0 + kLightUnit);
    glBindTexture(GL_TEXTURE_2D, lights_);
    glActiveTexture(GL_TEXTURE0 + kTileUnit);
    glBindTexture(GL_TEXTURE_2D, tile_texture_);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(glGetUniformLocation(program, "u_lights"), static_cast<GLint>(kLightUnit));
    glUniform1i(glGetUniformLocation(program, "u_light_tiles"), static_cast<GLint>(kTileUnit));
    glUniform1i(glGetUniformLocation(program, "u_light_count"), count_);
    glUniform2f(glGetUniformLocation(program, "u_tile_size"), tile_w_, tile_h_);
}

void set_light_uniforms(GLuint program, const LightGrid* grid) {
    if (grid) return grid->apply(program);
    // The samplers get their own units even without a grid. Left at the default unit 0 they could
    // share it with a sampler of another type, which GL rejects when drawing.
    glUniform1i(glGetUniformLocation(program, "u_lights"),
                static_cast<GLint>(LightGrid::kLightUnit));
    glUniform1i(glGetUniformLocation(program, "u_light_tiles"),
                static_cast<GLint>(LightGrid::kTileUnit));
    glUniform1i(glGetUniformLocation(program, "u_light_count"), 0);
}

}  // namespace zd::gfx
