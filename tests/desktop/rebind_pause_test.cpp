// The bindings panel (F2) opened over a run pauses it the way the pause button does and closing
// it resumes the run; a pause the player made before opening it is left as it was.
#include <gtest/gtest.h>

#include "desktop/display.h"
#include "desktop/session_input.h"
#include "game/game_behaviours.h"
#include "player/Player.h"
#include "player/mobile_control.h"

namespace zd {
namespace {

class DesktopRebindPause : public ::testing::Test {
  protected:
    void SetUp() override {
        ZD_REQUIRE_DISPLAY();
        mobile_control::is_pause = false;
        ASSERT_GT(register_game_scenes(engine), 0);
        ASSERT_TRUE(engine.load_scene_now("yard"));
        SessionConfig config;
        config.width = 640, config.height = 360, config.audio = false;
        std::string error;
        ASSERT_TRUE(session.open(config, error)) << error;
        session.step(1.0f / 60);
        test::settle_window(session);
        p = Player::instance;
        ASSERT_NE(p, nullptr);
        ASSERT_FALSE(p->is_pause);
    }
    void TearDown() override { mobile_control::is_pause = false; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session.step(1.0f / 60);
    }
    bool paused() const { return p->is_pause && p->panel_pause->active_self(); }

    Engine engine;
    DesktopSession session{engine};
    Player* p = nullptr;
};

TEST_F(DesktopRebindPause, ThePanelPausesTheRunAndClosingItResumes) {
    for (bool paused_before : {false, true}) {
        SCOPED_TRACE(paused_before ? "paused by the player first" : "playing");
        if (paused_before) {
            test::tap_key(session, SDLK_ESCAPE);  // the pause key
            frames(2);
            ASSERT_TRUE(paused());
        }
        test::tap_key(session, SDLK_F2);
        EXPECT_TRUE(session.rebind_panel().shown());
        frames(2);
        EXPECT_TRUE(paused());
        // Keys go to the panel while it is open, not to the run.
        test::tap_key(session, SDLK_DOWN);
        frames(2);
        EXPECT_TRUE(paused());

        test::tap_key(session, SDLK_ESCAPE);  // closes the panel
        EXPECT_FALSE(session.rebind_panel().shown());
        frames(3);
        EXPECT_EQ(paused(), paused_before);
        EXPECT_EQ(p->is_pause, paused_before);
    }
}

TEST_F(DesktopRebindPause, OpenedAndClosedBetweenTwoFramesTheRunStillGoesOn) {
    test::tap_key(session, SDLK_F2);
    test::tap_key(session, SDLK_ESCAPE);
    frames(4);
    EXPECT_FALSE(p->is_pause);
    EXPECT_FALSE(p->panel_pause->active_self());
}

}  // namespace
}  // namespace zd
