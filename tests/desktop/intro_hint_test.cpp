// The intro's title card tells a newcomer how to skip it, and the hint never stands in the way:
// a tap on it (or anywhere) reaches the full-screen button that reveals the skip button.
#include <gtest/gtest.h>

#include "game/game_behaviours.h"
#include "platform/desktop/touch_layer.h"
#include "platform/desktop/ui_layout.h"
#include "platform/engine.h"
#include "platform/ui/ui.h"

namespace zd {
namespace {

TEST(IntroHint, SaysHowToSkipAndATapOnItReachesTheScreen) {
    Engine engine;
    ASSERT_GT(register_game_scenes(engine), 0);
    ASSERT_TRUE(engine.load_scene_now("intro"));
    engine.frame(0.02f);
    Scene& s = *engine.scene();
    SceneObject* hint = s.find("Canvas/hint_skip");
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->get<UiText>(), nullptr);
    EXPECT_NE(hint->get<UiText>()->text.find("bỏ qua"), std::string::npos);
    SceneObject* skip = s.find("Canvas/button_skip");
    ASSERT_NE(skip, nullptr);
    EXPECT_FALSE(skip->active_self());

    // Wide, 4:3, ultra-wide and upright windows: the reference canvas scales uniformly, so the
    // full-screen button covers only the part of the window the reference size reaches.
    for (auto [w, h] : {std::pair{1280.0f, 720.0f}, std::pair{1600.0f, 1200.0f},
                        std::pair{2560.0f, 1080.0f}, std::pair{720.0f, 1280.0f}}) {
        UiLayout layout = layout_ui(s, w, h);
        const UiNode* node = layout.find(hint);
        ASSERT_NE(node, nullptr) << "the hint is not on screen at " << w << "x" << h;
        EXPECT_GE(node->box.y, 0);
        EXPECT_LE(node->box.y + node->box.h, h);
        TouchLayer touch;
        touch.set_layout(&layout);
        EXPECT_EQ(touch.target_at(node->box.centre()), s.find("Canvas/screen"));
        // The tap itself shows the skip button.
        touch.finger_down(1, node->box.centre());
        touch.finger_up(1, node->box.centre());
        touch.apply();
        engine.frame(0.02f);
        EXPECT_TRUE(skip->active_self()) << w << "x" << h;
        skip->set_active(false);
    }
}

}  // namespace
}  // namespace zd
