// The on-screen controls of a run fade out when nobody touches them and come back at the next
// touch; a faded control still takes the touch that brings it back. A setting keeps them shown.
#include <gtest/gtest.h>

#include "desktop/control_scene.h"
#include "desktop/display.h"
#include "platform/desktop/desktop_session.h"
#include "platform/desktop/touch_layer.h"

namespace zd {
namespace {

TEST(TouchFade, ShownThenFadingThenGoneUntilTheNextTouch) {
    TouchFade f;
    f.touched(10);
    EXPECT_EQ(f.alpha(10), 1);
    EXPECT_EQ(f.alpha(10 + TouchFade::kDelay), 1);
    const float mid = f.alpha(10 + TouchFade::kDelay + TouchFade::kFadeSeconds / 2);
    EXPECT_GT(mid, 0.1f);
    EXPECT_LT(mid, 0.9f);
    EXPECT_EQ(f.alpha(10 + TouchFade::kDelay + TouchFade::kFadeSeconds), 0);
    EXPECT_EQ(f.alpha(1000), 0);
    f.touched(1000);
    EXPECT_EQ(f.alpha(1000), 1);
    f.always = true;
    EXPECT_EQ(f.alpha(5000), 1);
}

class DesktopTouchFade : public ::testing::Test {
  protected:
    void open(bool always) {
        session = std::make_unique<DesktopSession>(s.engine);
        SessionConfig c;
        c.width = 640, c.height = 360, c.audio = false;
        c.touch_controls_always = always;
        std::string error;
        ASSERT_TRUE(session->open(c, error)) << error;
    }
    void play(float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) session->step(0.1f);
    }
    float drawn_alpha(const SceneObject* o) {
        const UiNode* n = session->layout().find(o);
        return n ? n->alpha : -1;
    }
    test::ControlScene s;
    std::unique_ptr<DesktopSession> session;
};

TEST_F(DesktopTouchFade, UntouchedControlsFadeAndATouchBringsThemBack) {
    ZD_REQUIRE_DISPLAY();
    open(false);
    play(1);
    EXPECT_EQ(session->touch_controls_alpha(), 1);
    EXPECT_EQ(drawn_alpha(&s.jump->object()), 1);
    play(TouchFade::kDelay + TouchFade::kFadeSeconds + 0.5f);
    EXPECT_EQ(session->touch_controls_alpha(), 0);
    EXPECT_EQ(drawn_alpha(&s.jump->object()), 0);
    EXPECT_EQ(drawn_alpha(&s.move->object()), 0);
    EXPECT_EQ(drawn_alpha(s.scene->find("Canvas/label")), 1);  // not a control: stays

    // The touch on the faded jump button presses it, and every control comes back.
    const Vec2 at = session->layout().find(&s.jump->object())->box.centre();
    session->touch().finger_down(7, at);
    session->step(0.1f);
    EXPECT_EQ(s.jump_count.press, 1);
    EXPECT_EQ(session->touch_controls_alpha(), 1);
    EXPECT_EQ(drawn_alpha(&s.move->object()), 1);
    session->touch().finger_up(7, at);
    session->step(0.1f);
    EXPECT_EQ(s.jump_count.click, 1);
}

TEST_F(DesktopTouchFade, TheSettingKeepsThemShown) {
    ZD_REQUIRE_DISPLAY();
    open(true);
    play(TouchFade::kDelay + TouchFade::kFadeSeconds + 1);
    EXPECT_EQ(session->touch_controls_alpha(), 1);
    EXPECT_EQ(drawn_alpha(&s.jump->object()), 1);
}

}  // namespace
}  // namespace zd
