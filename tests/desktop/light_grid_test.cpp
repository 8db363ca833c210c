// The point lights sorted into screen tiles: a light is kept in the tiles its reach can touch and
// nowhere else, and a crowded tile keeps the lights nearest the eye.
#include "platform/desktop/light_grid.h"

#include <gtest/gtest.h>

#include "platform/desktop/scene_collect.h"

namespace zd::gfx {
namespace {

// Looking along +z from the origin, 16:9.
Mat4 view() {
    return perspective(60, 16.0f / 9.0f, 0.05f, 400) * view_matrix({0, 0, 0}, Quat{});
}

TEST(LightGrid, EachLightIsKeptInTheTilesItsReachTouches) {
    struct Case {
        const char* what;
        Vec3 at;
        float range;
        bool seen;
        int x0, x1, y0, y1;  // the span expected (when seen), or -1: any
    };
    const Case cases[] = {
        {"ahead, small: the middle tiles only", {0, 0, 20}, 1, true, 6, 9, 3, 5},
        {"to the left: the left columns", {-18, 0, 20}, 1.5f, true, 0, 3, 3, 5},
        {"above: the top rows", {0, 9, 20}, 1.5f, true, 6, 9, 7, 8},
        {"round the eye: everywhere", {0, 0, 1}, 4, true, 0, 15, 0, 8},
        {"behind the eye", {0, 0, -20}, 3, false, 0, 0, 0, 0},
        {"far to the side, out of view", {60, 0, 5}, 3, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointLight l{c.at, c.range, {1, 1, 1, 1}};
        int x0, y0, x1, y1;
        ASSERT_EQ(light_tile_span(l, view(), {0, 0, 0}, x0, y0, x1, y1), c.seen);
        if (!c.seen) continue;
        EXPECT_GE(x0, c.x0);
        EXPECT_LE(x1, c.x1);
        EXPECT_GE(y0, c.y0);
        EXPECT_LE(y1, c.y1);
        EXPECT_LE(x0, x1);
        EXPECT_LE(y0, y1);
        // The light's own centre is always inside its span.
        Vec2 px;
        if (project_to_window(view(), c.at, kLightTileCols, kLightTileRows, px)) {
            const int col = static_cast<int>(px.x),
                      row = kLightTileRows - 1 - static_cast<int>(px.y);
            EXPECT_TRUE(col >= x0 && col <= x1 && row >= y0 && row <= y1) << col << "," << row;
        }
    }
}

TEST(LightGrid, ACrowdedTileKeepsTheFirstLightsOfTheFrame) {
    // Twenty lamps straight ahead, nearest first as the collector gives them: all in the middle.
    std::vector<PointLight> lights;
    for (int i = 0; i < 20; ++i) lights.push_back({{0, 0, 10.0f + i * 3}, 1, {1, 1, 1, 1}});
    lights.push_back({{-18, 0, 20}, 1.5f, {1, 1, 1, 1}});  // and one off to the left
    LightTiles tiles;
    sort_lights_into_tiles(lights, view(), {0, 0, 0}, tiles);
    const int mid_x = kLightTileCols / 2, mid_y = kLightTileRows / 2;
    ASSERT_EQ(tiles.lights_in(mid_x, mid_y), kLightsPerTile);
    for (int k = 0; k < kLightsPerTile; ++k) EXPECT_EQ(tiles.light(mid_x, mid_y, k), k);
    int left = 0;
    for (int y = 0; y < kLightTileRows; ++y)
        for (int x = 0; x < 4; ++x)
            for (int k = 0; k < tiles.lights_in(x, y); ++k) left += tiles.light(x, y, k) == 20;
    EXPECT_GT(left, 0) << "the lamp on the left still lights its own tiles";
    EXPECT_EQ(tiles.lights_in(kLightTileCols - 1, 0), 0) << "and the far corner has none";
}

}  // namespace
}  // namespace zd::gfx
