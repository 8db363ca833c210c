// Water and light in a real window: the sea moves, breaks in foam on its shore and mirrors the
// moon; every lamp of a long row lights the ground under it, not only the eight nearest the eye,
// and the draw calls stay the same however many lamps there are; smoke by a lamp takes its light.
#include <gtest/gtest.h>

#include <cstdlib>

#include "desktop/display.h"
#include "desktop/session_input.h"
#include "platform/desktop/desktop_session.h"
#include "platform/render/effects.h"
#include "platform/render/water.h"

namespace zd {
namespace {

class DesktopWaterLight : public ::testing::Test {
  protected:
    void SetUp() override {
        ZD_REQUIRE_DISPLAY();
        engine.render.fog_density = 0;
        engine.render.ambient_intensity = 0.3f;
        scene = &engine.start_empty_scene("water");
        cam = &scene->create("cam");
        cam->add<Camera>();
        session = std::make_unique<DesktopSession>(engine);
        SessionConfig c;
        c.width = 320, c.height = 240, c.audio = false;
        std::string error;
        ASSERT_TRUE(session->open(c, error)) << error;
    }
    void TearDown() override { session.reset(); }
    Image shoot(int frames = 1, float dt = 1.0f / 60) {
        scene->flush_creations();
        return test::shoot(*session, frames, dt);
    }
    // The brightness (r + g + b) of the pixels round where `p` is seen.
    int at(const Image& img, Vec3 p) {
        Vec2 px;
        EXPECT_TRUE(project_to_window(session->frame_scene().view_proj, p,
                                      static_cast<float>(img.width), static_cast<float>(img.height),
                                      px));
        int sum = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = std::clamp(static_cast<int>(px.x) + dx, 0, img.width - 1);
                const int y = std::clamp(static_cast<int>(px.y) + dy, 0, img.height - 1);
                const uint32_t c = img.rgb(x, y);
                sum += static_cast<int>((c >> 16) + ((c >> 8) & 255) + (c & 255)), ++n;
            }
        return sum / n;
    }
    SceneObject& moon(Vec3 euler) {
        SceneObject& m = scene->create("moon");
        m.set_rotation(Quat::euler(euler));
        auto& l = m.add<Light>();
        l.kind = LightKind::Directional;
        l.color = {0.6f, 0.7f, 1, 1};
        l.intensity = 0.4f;
        return m;
    }
    // A sea round an island of `shore` metres at the origin.
    void sea(float shore) {
        SceneObject& s = scene->create("sea");
        s.set_position({0, -0.2f, 0});
        auto& m = s.add<MeshRenderer>();
        m.size = {200, 0.2f, 200};
        m.material.color = {0.05f, 0.3f, 0.35f, 1};
        auto& w = s.add<Water>();
        w.shore_radius = shore, w.shallows = 2, w.waves = 0.2f;
        SceneObject& land = scene->create("island");
        land.set_position({0, -0.45f, 0});
        auto& g = land.add<MeshRenderer>();
        g.shape = MeshShape::Cylinder;
        g.size = {2 * shore, 0.5f, 2 * shore};
        g.material.color = {0.5f, 0.45f, 0.3f, 1};
    }
    void lamp(Vec3 p, float intensity = 3) {
        SceneObject& o = scene->create("lamp");
        o.set_position(p);
        auto& l = o.add<Light>();
        l.color = {1, 0.7f, 0.4f, 1}, l.intensity = intensity, l.range = 5;
    }
    Engine engine;
    Scene* scene = nullptr;
    SceneObject* cam = nullptr;
    std::unique_ptr<DesktopSession> session;
};

TEST_F(DesktopWaterLight, TheSeaMovesBreaksOnItsShoreAndMirrorsTheMoon) {
    // Looking north at the island's south shore, the moon low ahead of the view.
    moon({25, 180, 0});
    sea(8);
    cam->set_position({0, 4, -22});
    cam->set_rotation(Quat::euler(12, 0, 0));
    const Image a = shoot(2);
    ASSERT_EQ(session->frame_scene().water.size(), 1u) << "the sea is drawn as water";
    EXPECT_TRUE(session->frame_scene().instances[static_cast<size_t>(gfx::UnitMesh::Box)].empty())
        << "and not as its box";
    const Image b = shoot(30, 1.0f / 30);
    long moved = 0;
    for (int y = a.height / 2; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) moved += a.rgb(x, y) != b.rgb(x, y);
    EXPECT_GT(moved, a.width * a.height / 20) << "a second later the water has moved";

    struct Case {
        const char* what;
        Vec3 brighter, darker;
        int by;
    };
    const Case cases[] = {
        {"foam at the shore over open water", {0, -0.1f, -8.1f}, {-6, -0.1f, -15}, 30},
        {"the moon's road over the water beside it", {0, -0.1f, -13.5f}, {-9, -0.1f, -13.5f}, 30},
    };
    for (const Case& c : cases) EXPECT_GT(at(b, c.brighter), at(b, c.darker) + c.by) << c.what;
}

// Through the night's fog the sea far off keeps a little of its own colour, as glowing things
// do, so the water shows at the horizon from the middle of an island instead of fading into it.
TEST_F(DesktopWaterLight, TheFarSeaShowsThroughTheFog) {
    engine.render.fog_density = 0.05f;
    engine.render.fog_color = {0.06f, 0.09f, 0.12f, 1};
    moon({50, 30, 0});
    sea(8);
    scene->find("sea")->get<MeshRenderer>()->material.emissive = 0.25f;
    cam->set_position({0, 1.7f, -10});
    cam->set_rotation(Quat::euler(2, 180, 0));  // looking out to sea, away from the island
    const Image img = shoot(2);
    Vec2 px;
    ASSERT_TRUE(project_to_window(session->frame_scene().view_proj, {0, -0.1f, -50},
                                  static_cast<float>(img.width), static_cast<float>(img.height),
                                  px));
    const uint32_t c = img.rgb(static_cast<int>(px.x), static_cast<int>(px.y));
    const int g = static_cast<int>((c >> 8) & 255), r = static_cast<int>(c >> 16);
    // The fog alone shows as about (39, 51, 62) after the display's gamma.
    EXPECT_GT(g, 60) << "the sea 40 m off is lost in the fog";
    EXPECT_GT(g, r + 15) << "and is not teal";
}

TEST_F(DesktopWaterLight, EveryLampOfALongRowLightsTheGroundUnderIt) {
    SceneObject& ground = scene->create("ground");
    ground.set_position({0, -0.5f, 30});
    ground.add<MeshRenderer>().size = {20, 1, 80};
    cam->set_position({0, 6, -6});
    cam->set_rotation(Quat::euler(14, 0, 0));
    shoot(2);
    const int calls_dark = session->draw_calls();
    // Twelve lamps down the street, the last 44 m off: well beyond the eight nearest the eye.
    for (int i = 0; i < 12; ++i) lamp({0, 1.5f, static_cast<float>(i * 4)});
    const Image img = shoot(2);
    EXPECT_EQ(session->frame_scene().lights.size(), 12u);
    for (int i : {0, 9, 11}) {
        SCOPED_TRACE(i);
        const float z = static_cast<float>(i * 4);
        EXPECT_GT(at(img, {0, 0, z}), at(img, {8, 0, z}) + 25) << "lit under the lamp";
    }
    EXPECT_EQ(session->draw_calls(), calls_dark) << "the lamps cost no draw call";
}

TEST_F(DesktopWaterLight, SmokeByALampTakesItsLight) {
    cam->set_position({0, 1, -4});
    auto puff = [&](float x) {
        SceneObject& o = scene->create("smoke");
        o.set_position({x, 1, 2});
        auto& p = o.add<ParticleEffect>();
        p.kind = ParticleKind::Smoke, p.seconds = 1, p.count = 1, p.size = 1.5f, p.speed = 0;
        p.color = {0.4f, 0.4f, 0.4f, 0.9f};
    };
    puff(-1.5f);
    puff(1.5f);
    lamp({1.5f, 1, 1.2f}, 4);
    const Image img = shoot(6);
    EXPECT_GT(at(img, {1.5f, 1, 2}), at(img, {-1.5f, 1, 2}) + 40);
}

}  // namespace
}  // namespace zd
