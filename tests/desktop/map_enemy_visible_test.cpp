// A zombie fifteen metres ahead of where the player starts, on each map as the map lights it
// (its moon, fog, ambient, lamps and water): the figure must stand off what lies behind it. The
// spot is the first of a few headings about the view's own whose line of sight is clear. Set
// ZDAYS_SCREENSHOT_DIR to also keep each picture there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "desktop/display.h"
#include "desktop/session_input.h"
#include "game/game_behaviours.h"
#include "platform/anim/animation_controller.h"
#include "platform/desktop/desktop_session.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"

namespace zd {
namespace {

constexpr float kDistance = 15;
constexpr int kW = 960, kH = 540;

float luma(uint32_t c) {
    return 0.3f * static_cast<float>(c >> 16) + 0.59f * static_cast<float>((c >> 8) & 255) +
           0.11f * static_cast<float>(c & 255);
}

struct Map {
    const char* scene;
};

void PrintTo(const Map& m, std::ostream* os) {
    *os << m.scene;
}

class EnemyOnMap : public ::testing::TestWithParam<Map> {
  protected:
    void SetUp() override {
        ZD_REQUIRE_DISPLAY();
        ASSERT_GT(register_game_scenes(engine), 0);
        ASSERT_TRUE(engine.load_scene_now(GetParam().scene)) << GetParam().scene;
        session = std::make_unique<DesktopSession>(engine);
        SessionConfig c;
        c.width = kW, c.height = kH, c.audio = false;
        std::string error;
        ASSERT_TRUE(session->open(c, error)) << error;
    }
    Image shoot(int frames) { return test::shoot(*session, frames, 1.0f / 30); }
    // Where a figure's feet go kDistance metres from `eye` along the level heading `yaw` degrees
    // off `forward`: on the first still surface under that spot, with nothing between the eye
    // and the figure's chest. False when the way is blocked or there is no ground.
    bool clear_spot(Vec3 eye, Vec3 forward, float yaw, Vec3& feet) {
        PhysicsWorld& physics = engine.scene()->physics();
        const float a = yaw * 3.14159265f / 180;
        const Vec3 dir = normalized(Vec3{forward.x * std::cos(a) + forward.z * std::sin(a), 0,
                                         forward.z * std::cos(a) - forward.x * std::sin(a)});
        const Vec3 above = eye + dir * kDistance + Vec3{0, 4, 0};
        RayHit hit;
        if (!physics.raycast(above, {0, -1, 0}, 12, hit)) return false;
        feet = hit.point;
        const Vec3 chest = feet + Vec3{0, 1.2f, 0};
        const Vec3 to = chest - eye;
        if (physics.raycast(eye + normalized(to) * 0.5f, normalized(to), length(to) - 1.0f, hit))
            return false;
        return true;
    }
    Engine engine;
    std::unique_ptr<DesktopSession> session;
};

TEST_P(EnemyOnMap, AZombieStandsOffTheMapAtFifteenMetres) {
    const char* map = GetParam().scene;
    const Image empty = shoot(20);
    const gfx::FrameScene& frame = session->frame_scene();
    const size_t models_before = frame.models.size();
    const Vec3 eye = frame.eye;
    Vec3 forward = frame.rotation * Vec3{0, 0, 1};
    forward.y = 0;
    ASSERT_GT(length(forward), 0.1f) << "the view looks straight up or down";
    forward = normalized(forward);
    Vec3 feet;
    bool found = false;
    for (float yaw : {0.0f, 12.0f, -12.0f, 24.0f, -24.0f})
        if ((found = clear_spot(eye, forward, yaw, feet))) break;
    ASSERT_TRUE(found) << "no clear line of sight 15 m ahead on " << map;

    Scene& scene = *engine.scene();
    SceneObject& z = scene.create("zombie_at_15m");
    z.set_position(feet);
    const Vec3 back = eye - feet;
    z.set_rotation(Quat::euler(0, std::atan2(back.x, back.z) * 180 / 3.14159265f, 0));
    auto& s = z.add<SkinnedMesh>();
    s.mesh = "zombie_a";
    s.height = 1.8f;
    z.add<AnimationController>().rig = "zombie";
    scene.flush_creations();
    // The rest of the picture keeps moving (water, flames, the held gun's sway): only the box
    // the figure is seen in counts, and the empty picture is taken one frame before it.
    const Image img = shoot(1);
    ASSERT_EQ(frame.models.size(), models_before + 1) << "the zombie's model did not load";
    if (const char* dir = std::getenv("ZDAYS_SCREENSHOT_DIR")) {
        std::string error;
        EXPECT_TRUE(write_png(std::string(dir) + "/" + map + "_zombie_15m.png", img, error))
            << error;
    }
    Vec2 foot_px, head_px;
    ASSERT_TRUE(gfx::project_to_window(frame.view_proj, feet, kW, kH, foot_px));
    ASSERT_TRUE(gfx::project_to_window(frame.view_proj, feet + Vec3{0, 1.8f, 0}, kW, kH, head_px));
    const int tall = static_cast<int>(std::fabs(foot_px.y - head_px.y));
    ASSERT_GT(tall, 20) << "the figure is too small to look at";
    const int x0 = std::max(0, static_cast<int>(foot_px.x) - tall / 2);
    const int x1 = std::min(kW - 1, static_cast<int>(foot_px.x) + tall / 2);
    const int y0 = std::max(0, static_cast<int>(std::min(foot_px.y, head_px.y)) - 2);
    const int y1 = std::min(kH - 1, static_cast<int>(std::max(foot_px.y, head_px.y)) + 2);
    int pixels = 0;
    double diff = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = std::fabs(luma(img.rgb(x, y)) - luma(empty.rgb(x, y)));
            if (d < 3) continue;
            ++pixels;
            diff += d;
        }
    // A figure this tall covers about a fifth of its box; far fewer changed pixels mean it is
    // hidden or lost in the night.
    ASSERT_GT(pixels, tall * tall / 10) << "the zombie hardly shows on " << map;
    const double contrast = diff / pixels;
    RecordProperty("contrast", std::to_string(contrast));
    EXPECT_GT(contrast, 12.0) << "the zombie blends into " << map << "'s night";
}

INSTANTIATE_TEST_SUITE_P(Maps, EnemyOnMap,
                         ::testing::Values(Map{"Maingameplay"}, Map{"map_island"},
                                           Map{"training"}));

}  // namespace
}  // namespace zd
