// Effect sprites in a real window: however many effects, they go out in at most two draw calls,
// and a flash in front of the view brightens the picture only while it lasts.
#include <gtest/gtest.h>

#include "desktop/display.h"
#include "platform/desktop/desktop_session.h"
#include "platform/render/effects.h"

namespace zd {
namespace {

class DesktopEffectsDraw : public ::testing::Test {
  protected:
    void SetUp() override {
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
        for (int i = 0; i < frames; ++i) {
            session->handle_events();
            session->step(1.0f / 60);
            if (i + 1 < frames) session->present();
        }
        Image img = session->capture();
        session->present();
        return img;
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
        const Vec3 at{static_cast<float>(i % 30) - 15, 1, 6.0f + i / 30};
        effect(i % 2 ? ParticleKind::Fireball : ParticleKind::Smoke, at, 5, 10);
    }
    shoot(3);
    EXPECT_GT(session->frame_scene().sprites.sprites().size(), 1000u);
    EXPECT_LE(session->draw_calls(), empty + 2);
    EXPECT_EQ(session->frame_scene().sprites.allocations(), 1);
}

TEST_F(DesktopEffectsDraw, AFlashBrightensTheViewOnlyWhileItLasts) {
    const long dark = total(shoot());
    effect(ParticleKind::Flash, {0, 0, 2}, 0.05f, 1);
    const long lit = total(shoot());
    EXPECT_GT(lit, dark + 1000) << "the star shows";
    const long after = total(shoot(5));
    EXPECT_LT(after, dark + (lit - dark) / 10) << "and is gone within its time";
}

}  // namespace
}  // namespace zd
