// Taps shorter than a frame: a key, a mouse button or a finger that goes down and up again
// between two frames is still seen by the next frame, once, for every control the player reads
// by its press (night vision, jump, grenade, pause, the weapon slots), in the yard through the
// real bindings and touch path.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/game_behaviours.h"
#include "platform/anim/animation_controller.h"
#include "platform/desktop/bindings.h"
#include "platform/desktop/touch_layer.h"
#include "platform/desktop/ui_layout.h"
#include "platform/engine.h"
#include "player/Player.h"
#include "player/mobile_control.h"

namespace zd {
namespace {

class DesktopTapLatch : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_GT(register_game_scenes(engine), 0);
        bindings.set_latch(&engine.input);
        start();
    }
    // A fresh run in the yard, standing on the ground.
    void start() {
        reset_touch_flags();
        ASSERT_TRUE(engine.load_scene_now("yard"));
        scene = engine.scene();
        bindings.resolve(*scene);
        for (int i = 0; i < 30; ++i) frame();
        p = scene->find_behaviour<Player>();
        ASSERT_NE(p, nullptr);
    }
    void frame() {
        bindings.apply(0.02f);
        engine.frame(0.02f);
    }
    static void reset_touch_flags() {
        for (bool* f : {&mobile_control::is_mobile_fire, &mobile_control::is_mobile_jump,
                        &mobile_control::is_mobile_reload, &mobile_control::is_mobile_run,
                        &mobile_control::is_mobile_night, &mobile_control::is_mobile_genade,
                        &mobile_control::is_mobile_aim, &mobile_control::is_weapon_0,
                        &mobile_control::is_weapon_1, &mobile_control::is_weapon_2,
                        &mobile_control::is_pause})
            *f = false;
    }
    Engine engine;
    Scene* scene = nullptr;
    Bindings bindings;
    Player* p = nullptr;
};

struct TapCase {
    const char* key;
    const char* what;
    std::function<bool(Player&)> acted;
};

const TapCase kTaps[] = {
    {"n", "night vision on", [](Player& p) { return p.is_night_vision; }},
    {"space", "a jump", [](Player& p) { return p.anima->fired("isjump") == 1; }},
    {"g", "a grenade throw", [](Player& p) { return p.is_hoding_genade; }},
    {"escape", "the pause panel", [](Player& p) { return p.is_pause; }},
    {"2", "a swap to the pistol", [](Player& p) { return p.is_swapping; }},
};

TEST_F(DesktopTapLatch, AKeyTapBetweenTwoFramesActsOnce) {
    for (const TapCase& c : kTaps) {
        SCOPED_TRACE(std::string(c.key) + ": " + c.what);
        start();
        bindings.key(c.key, true);
        bindings.key(c.key, false);
        frame();
        EXPECT_TRUE(c.acted(*p)) << "the frame after the tap saw nothing";
        frame();
        // Let go after that frame: nothing is left pressed to act again.
        EXPECT_FALSE(mobile_control::is_mobile_night || mobile_control::is_mobile_jump ||
                     mobile_control::is_mobile_genade);
    }
}

TEST_F(DesktopTapLatch, TwoTapsBetweenTwoFramesToggleNightVisionOnce) {
    for (int i = 0; i < 2; ++i) {
        bindings.key("n", true);
        bindings.key("n", false);
    }
    frame();
    frame();
    EXPECT_TRUE(p->is_night_vision);
    // A second tap in a later frame switches it off again.
    bindings.key("n", true);
    bindings.key("n", false);
    frame();
    EXPECT_FALSE(p->is_night_vision);
}

TEST_F(DesktopTapLatch, AHeldKeyIsLetGoAtOnce) {
    bindings.key("n", true);
    frame();
    EXPECT_TRUE(p->is_night_vision);
    bindings.key("left shift", true);  // run, a held control
    frame();
    EXPECT_TRUE(mobile_control::is_mobile_run);
    bindings.key("left shift", false);
    EXPECT_FALSE(mobile_control::is_mobile_run) << "a release after a frame is not held back";
}

TEST_F(DesktopTapLatch, ATapThenAHoldBetweenTwoFramesStaysDown) {
    // Run tapped, then pressed and kept down before the frame: the tap's late release must not
    // let go of the key still held.
    bindings.key("left shift", true);
    bindings.key("left shift", false);
    bindings.key("left shift", true);
    frame();
    frame();
    EXPECT_TRUE(mobile_control::is_mobile_run) << "the held key was let go by the tap";
    bindings.key("left shift", false);
    EXPECT_FALSE(mobile_control::is_mobile_run);

    UiLayout layout = layout_ui(*scene, 1280, 720);
    TouchLayer touch;
    touch.set_layout(&layout);
    touch.set_latch(&engine.input);
    const UiNode* run = layout.find(scene->find("Canvas/controls/btn_run"));
    ASSERT_NE(run, nullptr);
    touch.finger_down(1, run->box.centre());
    touch.finger_up(1, run->box.centre());
    touch.finger_down(2, run->box.centre());
    touch.apply();
    frame();
    frame();
    EXPECT_TRUE(mobile_control::is_mobile_run) << "the held finger was let go by the tap";
    touch.finger_up(2, run->box.centre());
    EXPECT_FALSE(mobile_control::is_mobile_run);
}

TEST_F(DesktopTapLatch, AControlFreedBeforeItsLateReleaseIsLeftAlone) {
    // Tapped, then destroyed by the frame that sees the tap and freed at its end: the release
    // held for it must not reach the freed button (AddressSanitizer tells if it does).
    bool released = false;
    SceneObject* night = scene->find("Canvas/controls/btn_night");
    ASSERT_NE(night, nullptr);
    night->get<UiButton>()->on_release.push_back([&released] { released = true; });
    bindings.key("n", true);
    bindings.key("n", false);
    scene->destroy(night);
    frame();
    frame();
    EXPECT_FALSE(released);
    bindings.key("n", true);  // the binding of a freed control does nothing
    bindings.key("n", false);
    frame();
}

TEST_F(DesktopTapLatch, AFingerTapOnTheNightButtonBetweenTwoFramesActs) {
    UiLayout layout = layout_ui(*scene, 1280, 720);
    TouchLayer touch;
    touch.set_layout(&layout);
    touch.set_latch(&engine.input);
    const UiNode* night = layout.find(scene->find("Canvas/controls/btn_night"));
    ASSERT_NE(night, nullptr);
    touch.finger_down(1, night->box.centre());
    touch.finger_up(1, night->box.centre());
    touch.apply();
    frame();
    EXPECT_TRUE(p->is_night_vision);
    frame();
    EXPECT_FALSE(mobile_control::is_mobile_night);
}

}  // namespace
}  // namespace zd
