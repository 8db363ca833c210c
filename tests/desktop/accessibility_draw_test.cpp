// The accessibility options as a player sees them in a window, over the yard: less shake turns
// the view less when the player is stunned, fewer flashes draws a fainter hit flash, a sound
// caption is drawn low in the middle of the window only while captions are on (for a zombie's
// roar only when it comes from close behind), and the colour-blind-safe palette recolours the
// HUD bars while off leaves every pixel as the game's.
// Each picture is drawn with no time passing, so only the option differs between two of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "desktop/display.h"
#include "desktop/session_input.h"
#include "enemies/Normal_zombie.h"
#include "enemies/Sound_zombie.h"
#include "game/game_behaviours.h"
#include "platform/anim/animation_controller.h"
#include "platform/render/render.h"
#include "player/mobile_control.h"
#include "run/gamemanager.h"

namespace zd {
namespace {

constexpr int kW = 640, kH = 360;

int channel(uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 255);
}

// The mean difference of all three channels over the part of the picture `inside` keeps.
double mean_difference(const Image& a, const Image& b,
                       const std::function<bool(int, int)>& inside = {}) {
    double sum = 0;
    long n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (inside && !inside(x, y)) continue;
            const uint32_t p = a.rgb(x, y), q = b.rgb(x, y);
            for (int s : {0, 8, 16}) sum += std::abs(channel(p, s) - channel(q, s));
            ++n;
        }
    return n ? sum / (3.0 * static_cast<double>(n)) : 0;
}

class DesktopAccessibility : public ::testing::Test {
  protected:
    void SetUp() override {
        ZD_REQUIRE_DISPLAY();
        reset_touch_flags();
        ASSERT_GT(register_game_scenes(engine), 0);
        ASSERT_TRUE(engine.load_scene_now("yard"));
        SessionConfig config;
        config.width = kW, config.height = kH, config.audio = false;
        config.touch_controls_always = true;
        std::string error;
        ASSERT_TRUE(session.open(config, error)) << error;
        for (int i = 0; i < 5; ++i) session.step(1.0f / 60);
        test::settle_window(session);
    }
    void TearDown() override { reset_touch_flags(); }
    void reset_touch_flags() { mobile_control::is_pause = false; }

    void set(const std::function<void(PlayerOptions&)>& change) {
        PlayerOptions v = engine.options.values();
        change(v);
        std::string error;
        ASSERT_TRUE(engine.options.set(v, error)) << error;
    }
    // The frame drawn again with no time passing.
    Image picture() {
        session.step(0);
        Image img = session.capture();
        session.present();
        return img;
    }
    AnimationController& controller(const std::string& path) {
        SceneObject* o = engine.scene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        AnimationController* a = o ? o->get<AnimationController>() : nullptr;
        EXPECT_NE(a, nullptr) << path;
        return *a;
    }

    Engine engine;
    DesktopSession session{engine};
};

TEST_F(DesktopAccessibility, LessShakeTurnsTheStunnedViewLess) {
    const Image still = picture();
    AnimationController& cam = controller("Player/anchor/cam");
    double moved[2] = {0, 0};
    for (bool reduced : {false, true}) {
        set([&](PlayerOptions& v) { v.reduce_shake = reduced; });
        cam.set_trigger("is_get_stun");
        moved[reduced] = mean_difference(still, picture());
    }
    EXPECT_GT(moved[0], 0.3) << "a stun shakes the view";
    EXPECT_GT(moved[1], 0) << "less shake is still some shake";
    EXPECT_LT(moved[1], moved[0] * 0.6);
}

TEST_F(DesktopAccessibility, FewerFlashesDrawsAFainterHitFlash) {
    const Image still = picture();
    AnimationController& hud = controller("Canvas/hud");
    // How much redder the window's left edge is than without the flash.
    auto redder = [&](const Image& img) {
        double sum = 0;
        for (int y = kH / 4; y < kH * 3 / 4; ++y)
            for (int x = 0; x < kW / 40; ++x)
                sum += channel(img.rgb(x, y), 16) - channel(still.rgb(x, y), 16);
        return sum / ((kH / 2) * (kW / 40));
    };
    double red[2] = {0, 0};
    for (bool fewer : {false, true}) {
        set([&](PlayerOptions& v) { v.reduce_flashes = fewer; });
        hud.set_trigger("is_get_hit");
        red[fewer] = redder(picture());
    }
    EXPECT_GT(red[0], 20) << "a hit flashes the window's edges red";
    EXPECT_GT(red[1], 0) << "fewer flashes still shows the hit";
    EXPECT_LT(red[1], red[0] * 0.5);
}

TEST_F(DesktopAccessibility, ACaptionIsDrawnLowInTheMiddleOnlyWhenOn) {
    const Image still = picture();
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "captions on" : "captions off");
        set([&](PlayerOptions& v) { v.captions = on; });
        // The helicopter's rotor, as the supply drop starts it.
        engine.audio.record(
            {"heli_rotor", "Heli", engine.clock.time_since_start(), false, 1, {}, false});
        const Image shown = picture();
        const double low_middle = mean_difference(still, shown, [](int x, int y) {
            return y > kH / 2 && y < kH * 9 / 10 && x > kW / 4 && x < kW * 3 / 4;
        });
        const double elsewhere = mean_difference(still, shown, [](int x, int y) {
            return !(y > kH / 2 && x > kW / 4 && x < kW * 3 / 4);
        });
        if (on)
            EXPECT_GT(low_middle, 2.0);
        else
            EXPECT_EQ(low_middle, 0);
        EXPECT_EQ(elsewhere, 0);
    }
}

TEST_F(DesktopAccessibility, AZombieRoaringCloseBehindIsCaptionedAndOneInViewIsNot) {
    set([](PlayerOptions& v) { v.captions = true; });
    Scene& scene = *engine.scene();
    gamemanager* run = scene.find_behaviour<gamemanager>();
    ASSERT_TRUE(run && !run->enemy.empty());
    SceneObject* cam = scene.find("Player/anchor/cam");
    SceneObject* player = scene.find("Player");
    ASSERT_TRUE(cam && player);
    // Two of the day's zombies on the ground 3 m from the eye: one in front, one behind.
    const Vec3 eye = cam->position(), ahead = normalized({cam->forward().x, 0, cam->forward().z});
    auto on_ground = [&](float metres) {
        Vec3 at = eye + ahead * metres;
        at.y = player->position().y;
        return at;
    };
    SceneObject* front = scene.instantiate(run->enemy[0], on_ground(3));
    SceneObject* back = scene.instantiate(run->enemy[0], on_ground(-3));
    session.step(1.0f / 60);  // their first frame
    for (SceneObject* z : {front, back}) {
        ASSERT_NE(z->get<Sound_zombie>(), nullptr);
        z->get<Normal_zombie>()->rate_scream = 1e6f;  // no roar but the test's
    }
    const Image still = picture();
    auto low_middle = [&](const Image& shown) {
        return mean_difference(still, shown, [](int x, int y) {
            return y > kH / 2 && y < kH * 9 / 10 && x > kW / 4 && x < kW * 3 / 4;
        });
    };
    front->get<Sound_zombie>()->sound_zom();
    EXPECT_EQ(low_middle(picture()), 0) << "a zombie in view roaring needs no caption";
    back->get<Sound_zombie>()->sound_zom();
    const Image warned = picture();
    EXPECT_GT(low_middle(warned), 2.0) << "a zombie roaring close behind is captioned";
    if (const char* dir = std::getenv("ZDAYS_SCREENSHOT_DIR")) {
        std::string error;
        EXPECT_TRUE(write_png(std::string(dir) + "/caption_behind.png", warned, error)) << error;
    }
}

TEST_F(DesktopAccessibility, TheSafePaletteRecoloursTheBarsAndOffLeavesTheGamesLook) {
    // The middle of the health and hunger bars (reference 1280 x 720, the window at half size),
    // clear of the health number.
    const int hp_x = (24 + 240) / 2, hp_y = (20 + 12) / 2, hunger_y = (70 + 5) / 2;
    set([](PlayerOptions& v) { v.safe_colours = true; });
    const Image safe = picture();
    set([](PlayerOptions& v) { v.safe_colours = false; });
    const Image own = picture();
    // The game's red health bar; under the safe palette a vermillion with far more green.
    EXPECT_GT(channel(own.rgb(hp_x, hp_y), 16), 150);
    EXPECT_LT(channel(own.rgb(hp_x, hp_y), 8), 50);
    EXPECT_NEAR(channel(safe.rgb(hp_x, hp_y), 16), 214, 12);
    EXPECT_NEAR(channel(safe.rgb(hp_x, hp_y), 8), 77, 12);
    EXPECT_LT(channel(safe.rgb(hp_x, hp_y), 0), 20);
    // The orange hunger bar turns yellow.
    EXPECT_GT(channel(safe.rgb(hp_x, hunger_y), 8), channel(own.rgb(hp_x, hunger_y), 8) + 50);

    // Off, the safe colours the content gives change no pixel: the picture is the one the game
    // draws from its own colours alone.
    for (SceneObject* o : engine.scene()->live_objects()) {
        if (auto* i = o->get<UiImage>()) i->safe_color.reset();
        if (auto* t = o->get<UiText>()) t->safe_color.reset();
        if (auto* m = o->get<RadarMarker>()) m->safe_color.reset();
    }
    const Image plain = picture();
    EXPECT_EQ(mean_difference(own, plain), 0);
}

}  // namespace
}  // namespace zd
