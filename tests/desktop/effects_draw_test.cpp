// Effect sprites in a real window: however many effects, they go out in at most two draw calls,
// and a flash in front of the view brightens the picture only while it lasts.
#include <gtest/gtest.h>

#include "desktop/display.h"
#include "desktop/session_input.h"
#include "platform/desktop/desktop_session.h"
#include "platform/render/effects.h"

namespace zd {
namespace {

// Draws a scene in a 320 x 240 window and judges the captured pixels or the session's counts.
// SetUp() makes the scene with a camera and opens the session on it; a test then adds objects and
// calls shoot(), which steps frames and returns a picture. Scene and session last through one
// test, so effects keep ageing from one shoot() to the next.
class DesktopEffectsDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping or failing returns from SetUp() here and leaves session null; TearDown() copes,
        // as resetting an empty pointer does nothing.
        ZD_REQUIRE_DISPLAY();
        engine.render.fog_density = 0;
        scene = &engine.start_empty_scene("effects");
        scene->create("cam").add<Camera>();
        session = std::make_unique<DesktopSession>(engine);
        SessionConfig c;
        c.width = 320, c.height = 240, c.audio = false;
        std::string error;
        ASSERT_TRUE(session->open(c, error)) << error;
    }
    void TearDown() override { session.reset(); }
    Image shoot(int frames = 1) {
        scene->flush_creations();
        return test::shoot(*session, frames, 1.0f / 60);
    }
    ParticleEffect& effect(ParticleKind kind, Vec3 at, float seconds, int count) {
        SceneObject& o = scene->create("fx");
        o.set_position(at);
        auto& p = o.add<ParticleEffect>();
        p.kind = kind, p.seconds = seconds, p.count = count, p.size = 1;
        return p;
    }
    static long total(const Image& img) {
        long sum = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                uint32_t c = img.rgb(x, y);
                // A pixel adds 0 to 765. Red is not masked, so this relies on the top byte of
                // rgb() being zero.
                sum += (c >> 16) + ((c >> 8) & 255) + (c & 255);
            }
        return sum;
    }
    Engine engine;
    Scene* scene = nullptr;
    std::unique_ptr<DesktopSession> session;
};

TEST_F(DesktopEffectsDraw, ManyEffectsTakeAtMostTwoDrawCalls) {
    shoot();
    const int empty = session->draw_calls();
    for (int i = 0; i < 300; ++i) {
        // Ten rows of thirty: x runs from -15 to 14 and the whole-number division puts z at 6 to
        // 15, so i = 299 lands at (14, 1, 15).
        const Vec3 at{static_cast<float>(i % 30) - 15, 1, 6.0f + i / 30};
        effect(i % 2 ? ParticleKind::Fireball : ParticleKind::Smoke, at, 5, 10);
    }
    shoot(3);
    // Gives the next check its meaning: a low draw count would prove little if few sprites were
    // drawn.
    EXPECT_GT(session->frame_scene().sprites.sprites().size(), 1000u);
    EXPECT_LE(session->draw_calls(), empty + 2);
    EXPECT_EQ(session->frame_scene().sprites.allocations(), 1);
}

TEST_F(DesktopEffectsDraw, AFlashBrightensTheViewOnlyWhileItLasts) {
    const long dark = total(shoot());
    effect(ParticleKind::Flash, {0, 0, 2}, 0.05f, 1);
    const long lit = total(shoot());
    EXPECT_GT(lit, dark + 1000) << "the star shows";
    // Five more frames bring the flash's age to about 0.1 s, past its 0.05 s.
    const long after = total(shoot(5));
    EXPECT_LT(after, dark + (lit - dark) / 10) << "and is gone within its time";
}

}  // namespace
}  // namespace zd

namespace zd {
namespace {

// Under the moon, the ground beneath a slab is darker than the open ground beside it.
TEST_F(DesktopEffectsDraw, TheMoonCastsAShadow) {
    engine.render.ambient_intensity = 0.2f;
    SceneObject& cam = *scene->find("cam");
    cam.set_position({0, 4, -7});
    cam.set_rotation(Quat::euler(30, 0, 0));
    SceneObject& moon = scene->create("moon");
    moon.set_rotation(Quat::euler(80, 0, 0));
    auto& light = moon.add<Light>();
    light.kind = LightKind::Directional;
    light.color = {1, 1, 1, 1};
    light.intensity = 1.5f;
    SceneObject& ground = scene->create("ground");
    // A height of 1 centred at -0.5 puts the top at y = 0, where both sampled points lie.
    ground.set_position({0, -0.5f, 0});
    auto& g = ground.add<MeshRenderer>();
    g.size = {40, 1, 40};
    const Vec3 shaded{-1.5f, 0, 0}, open{2.5f, 0, 0};
    SceneObject& slab = scene->create("slab");
    // Backs up 2 units from the shaded point against the moon's direction, to about (-1.5, 1.97,
    // -0.35), so the shadow falls on that point. The slab spans x from -2.3 to -0.7, well clear of
    // the open point at 2.5.
    slab.set_position(shaded - moon.forward() * 2.0f);
    slab.add<MeshRenderer>().size = {1.6f, 0.2f, 1.6f};
    Image img = shoot(2);
    auto at = [&](Vec3 p) {
        Vec2 px;
        EXPECT_TRUE(project_to_window(session->frame_scene().view_proj, p,
                                      static_cast<float>(img.width), static_cast<float>(img.height),
                                      px));
        uint32_t c = img.rgb(static_cast<int>(px.x), static_cast<int>(px.y));
        return static_cast<int>((c >> 16) + ((c >> 8) & 255) + (c & 255));
    };
    EXPECT_LT(at(shaded) + 40, at(open));
}

}  // namespace
}  // namespace zd
