// Every enemy kind at 10 m at night, as the maps light it (moonlight, ambient 0.3, fog 0.08, no
// street lamp near): the figure must stand off the background. Set ZDAYS_SCREENSHOT_DIR to also
// keep each picture there (docs/screenshots is made so).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "desktop/display.h"
#include "desktop/session_input.h"
#include "platform/anim/animation_controller.h"
#include "platform/desktop/desktop_session.h"

namespace zd {
namespace {

struct Kind {
    const char* name;  // of the picture
    const char* model;
    const char* rig;
    float height;
};

// The figures as the content dresses them (see content/scenes/run.json, bosses.json, police.json).
const Kind kKinds[] = {
    {"zombie_a", "zombie_a", "zombie", 1.8f}, {"zombie_b", "zombie_b", "zombie", 1.8f},
    {"zombie_c", "zombie_c", "zombie", 1.8f}, {"roamer", "roamer", "zombie", 1.8f},
    {"piggy", "piggy", "boss", 2.2f},         {"gorilla", "gorilla", "boss", 2.4f},
    {"foxy", "foxy", "boss", 2.0f},           {"police", "police", "police", 1.8f},
};

void PrintTo(const Kind& k, std::ostream* os) {
    *os << k.name;
}

float luma(uint32_t c) {
    return 0.3f * static_cast<float>(c >> 16) + 0.59f * static_cast<float>((c >> 8) & 255) +
           0.11f * static_cast<float>(c & 255);
}

class EnemyAtNight : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        ZD_REQUIRE_DISPLAY();
        engine.render.ambient_intensity = 0.3f;
        engine.render.fog_density = 0.08f;
        engine.render.fog_color = {0.04f, 0.05f, 0.08f, 1};
        engine.render.sky_color = {0.02f, 0.025f, 0.06f, 1};
        scene = &engine.start_empty_scene("night");
        SceneObject& ground = scene->create("ground");
        auto& gm = ground.add<MeshRenderer>();
        gm.shape = MeshShape::Plane;
        gm.size = {200, 1, 200};
        gm.material.color = {0.22f, 0.24f, 0.2f, 1};
        SceneObject& moon = scene->create("moon");
        moon.set_rotation(Quat::euler(50, 30, 0));
        auto& l = moon.add<Light>();
        l.kind = LightKind::Directional;
        l.color = {0.55f, 0.65f, 0.95f, 1};
        l.intensity = 0.35f;
        SceneObject& cam = scene->create("cam");
        cam.set_position({0, 1.6f, 0});
        cam.add<Camera>().field_of_view = 60;
        scene->flush_creations();
        session = std::make_unique<DesktopSession>(engine);
        SessionConfig c;
        c.width = 960, c.height = 540, c.audio = false;
        std::string error;
        ASSERT_TRUE(session->open(c, error)) << error;
    }
    Image shoot(int frames) { return test::shoot(*session, frames, 1.0f / 30); }
    Engine engine;
    Scene* scene = nullptr;
    std::unique_ptr<DesktopSession> session;
};

TEST_P(EnemyAtNight, StandsOffTheBackgroundAtTenMetres) {
    const Kind& k = GetParam();
    Image empty = shoot(2);
    SceneObject& e = scene->create(k.name);
    e.set_position({0, 0, 10});
    e.set_rotation(Quat::euler(0, 180, 0));  // facing the camera
    auto& s = e.add<SkinnedMesh>();
    s.mesh = k.model;
    s.height = k.height;
    e.add<AnimationController>().rig = k.rig;
    scene->flush_creations();
    Image img = shoot(20);
    ASSERT_EQ(session->frame_scene().models.size(), 1u) << k.model << " did not load";
    if (const char* dir = std::getenv("ZDAYS_SCREENSHOT_DIR")) {
        std::string error;
        EXPECT_TRUE(write_png(std::string(dir) + "/" + k.name + "_10m_night.png", img, error))
            << error;
    }
    // The figure's pixels: where the picture changed. Contrast: how far they sit from the
    // background they hide, in luma (0..255).
    int pixels = 0;
    double diff = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            float a = luma(img.rgb(x, y)), b = luma(empty.rgb(x, y));
            if (std::fabs(a - b) < 3) continue;
            ++pixels;
            diff += std::fabs(a - b);
        }
    if (const char* dir = std::getenv("ZDAYS_SCREENSHOT_DIR")) {
        // And a closer look for the README: three and a half metres, turned a little, walking.
        e.set_position({0.3f, 0, 3.6f});
        e.set_rotation(Quat::euler(0, 160, 0));
        e.get<AnimationController>()->set_bool("iswalk", true);
        scene->find("cam")->set_rotation(Quat::euler(8, 0, 0));
        SceneObject& lamp = scene->create("lamp");
        lamp.set_position({-1.6f, 3.2f, 2.4f});
        auto& l = lamp.add<Light>();
        l.color = {1, 0.82f, 0.55f, 1};
        l.intensity = 1.6f;
        l.range = 16;
        scene->flush_creations();
        Image near = shoot(24);
        std::string error;
        EXPECT_TRUE(write_png(std::string(dir) + "/" + k.name + ".png", near, error)) << error;
    }
    ASSERT_GT(pixels, 400) << "the figure covers too little of the picture to be seen";
    const double contrast = diff / pixels;
    RecordProperty("contrast", std::to_string(contrast));
    EXPECT_GT(contrast, 15.0) << k.name << " blends into the night";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyAtNight, ::testing::ValuesIn(kKinds));

// The guns, the knife and the grenade side by side, first-person size, under a lamp: each draws
// as its own model and covers its own stretch of the picture.
TEST_F(EnemyAtNight, GunsLieSideBySideEachItsOwnModel) {
    const char* guns[] = {"knife", "scot",    "eagle", "grenade", "smg",
                          "ak47",  "shotgun", "m60",   "m700"};
    SceneObject& lamp = scene->create("lamp");
    lamp.set_position({-0.2f, 2.3f, 0.5f});
    auto& l = lamp.add<Light>();
    l.intensity = 1.6f;
    l.range = 8;
    l.color = {1, 0.9f, 0.75f, 1};
    SceneObject* cam = scene->find("cam");
    cam->set_position({-0.15f, 1.23f, -0.55f});
    cam->set_rotation(Quat{});
    scene->flush_creations();
    Image empty = shoot(2);
    const int n = static_cast<int>(std::size(guns));
    for (int i = 0; i < n; ++i) {
        SceneObject& g = scene->create(guns[i]);
        // Side on, muzzles to the right: the short ones in a column on the left, the long guns
        // on the right.
        const bool lng = i >= 5;
        const int row = lng ? i - 5 : i;
        g.set_position(
            {lng ? 0.0f : -1.2f, (lng ? 1.7f : 1.75f) - row * (lng ? 0.3f : 0.26f), 1.2f});
        g.set_rotation(Quat::euler(0, 90, 0));
        g.add<MeshRenderer>().model = guns[i];
    }
    scene->flush_creations();
    Image img = shoot(3);
    ASSERT_EQ(session->frame_scene().models.size(), static_cast<size_t>(n));
    if (const char* dir = std::getenv("ZDAYS_SCREENSHOT_DIR")) {
        std::string error;
        EXPECT_TRUE(write_png(std::string(dir) + "/guns.png", img, error)) << error;
    }
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(guns[i]);
        Vec2 px;
        const SceneObject* g = scene->find(guns[i]);
        ASSERT_TRUE(g);
        ASSERT_TRUE(gfx::project_to_window(session->frame_scene().view_proj, g->position(),
                                           static_cast<float>(img.width),
                                           static_cast<float>(img.height), px));
        int changed = 0;
        for (int y = static_cast<int>(px.y) - 25; y <= static_cast<int>(px.y) + 25; ++y)
            for (int x = static_cast<int>(px.x) - 25; x <= static_cast<int>(px.x) + 60; ++x)
                if (x >= 0 && y >= 0 && x < img.width && y < img.height &&
                    std::fabs(luma(img.rgb(x, y)) - luma(empty.rgb(x, y))) > 8)
                    ++changed;
        EXPECT_GT(changed, 60) << "nothing drawn where the model lies";
    }
}

}  // namespace
}  // namespace zd
