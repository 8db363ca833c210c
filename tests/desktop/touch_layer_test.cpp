/*
 * Puts synthetic fingers on a small control scene and checks what reaches its joysticks, buttons,
 * look area and slider. The fixture turns the scene into rectangles with layout_ui and gives the
 * touch layer the result, after which each finger is followed by its id from down to up. Presses,
 * releases and slider values take effect inside the finger call itself. Look drag is handed over
 * by apply(), which stands for one frame, so the tests call it before they read motion.
 */
#include "platform/desktop/touch_layer.h"

#include <gtest/gtest.h>

#include "desktop/control_scene.h"
#include "platform/desktop/ui_layout.h"

namespace zd {
namespace {

class DesktopTouchLayer : public ::testing::Test {
  protected:
    void SetUp() override { relayout(1280, 720); }
    void relayout(float w, float h) {
        // The new rectangles go into the same member, so the address given to the layer is the
        // same at each window size.
        layout = layout_ui(*s.scene, w, h);
        touch.set_layout(&layout);
    }
    test::ControlScene s;
    UiLayout layout;
    TouchLayer touch;
};

TEST_F(DesktopTouchLayer, LayoutPlacesControlsOnTheReferenceCanvas) {
    const UiNode* move = layout.find(&s.move->object());
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->box.centre().x, 180);
    EXPECT_FLOAT_EQ(move->box.centre().y, 540);
    // A window twice the size scales everything by two; a wider one keeps the corners.
    relayout(2560, 1440);
    // The fire control sits 180 reference pixels from the right edge; at scale 2 that becomes 360,
    // so its centre is at 2200.
    EXPECT_FLOAT_EQ(layout.find(&s.fire->object())->box.centre().x, 2560 - 360);
    relayout(1920, 720);
    // Only the width grew here, so the scale stays 1 and the offset stays 180: the centre is at
    // 1740.
    EXPECT_FLOAT_EQ(layout.find(&s.fire->object())->box.centre().x, 1920 - 180);
    EXPECT_FLOAT_EQ(layout.find(&s.move->object())->box.centre().x, 180);
}

TEST_F(DesktopTouchLayer, MoveLookAndFireWorkAtOnceAndFireNeverLooks) {
    touch.finger_down(1, {180, 540});   // movement joystick
    touch.finger_down(2, {800, 300});   // look area
    touch.finger_down(3, {1100, 540});  // fire control, over the look area
    EXPECT_EQ(s.fire_count.press, 1);
    EXPECT_TRUE(s.fire->pressed);
    EXPECT_TRUE(s.fire_button->held());

    // The stick's centre is (180, 540) and its full travel 100 pixels, so this offset reads (0.5,
    // 1) with up as positive. Its length is 1.118, and dividing by that gives 0.447 and 0.894.
    touch.finger_move(1, {230, 440});   // half way right, full travel up
    touch.finger_move(2, {830, 290});   // look: 30 right, 10 up
    touch.finger_move(3, {1150, 540});  // fire joystick dragged right
    touch.apply();
    EXPECT_NEAR(s.move->horizontal, 0.447f, 0.01f);  // clamped onto the unit circle
    EXPECT_NEAR(s.move->vertical, 0.894f, 0.01f);
    EXPECT_FLOAT_EQ(s.look->drag.x, 30);
    EXPECT_FLOAT_EQ(s.look->drag.y, 10);
    EXPECT_TRUE(s.look->touched);
    EXPECT_FLOAT_EQ(s.fire->horizontal, 0.5f);

    // The next frame with no motion: the look drag is zero, the joysticks hold.
    touch.apply();
    // apply() hands over the drag gathered since the last call and starts again from zero, while a
    // joystick reports where its finger is now.
    EXPECT_FLOAT_EQ(s.look->drag.x, 0);
    EXPECT_FLOAT_EQ(s.look->drag.y, 0);
    EXPECT_TRUE(s.look->touched);
    EXPECT_NEAR(s.move->vertical, 0.894f, 0.01f);

    // Only the fire finger moves: the look gets nothing.
    touch.finger_move(3, {1000, 540});
    touch.apply();
    EXPECT_FLOAT_EQ(s.look->drag.x, 0);
    // 1000 is 100 pixels left of the stick's centre at 1100, which is full travel.
    EXPECT_FLOAT_EQ(s.fire->horizontal, -1);

    touch.finger_up(3, {1000, 540});
    EXPECT_EQ(s.fire_count.release, 1);
    EXPECT_FALSE(s.fire->pressed);
    EXPECT_FLOAT_EQ(s.fire->horizontal, 0);
    touch.finger_up(1, {230, 440});
    EXPECT_FALSE(s.move->pressed);
    EXPECT_FLOAT_EQ(s.move->vertical, 0);
    // The finger was last seen at x 830 and lifts at 840, so 10 pixels of drag are still owed to
    // the look area.
    touch.finger_up(2, {840, 290});
    touch.apply();  // the last bit of motion still arrives, then the area is untouched
    EXPECT_FLOAT_EQ(s.look->drag.x, 10);
    EXPECT_FALSE(s.look->touched);
    touch.apply();
    EXPECT_FLOAT_EQ(s.look->drag.x, 0);
}

TEST_F(DesktopTouchLayer, ButtonClicksOnlyWhenReleasedOverIt) {
    struct Case {
        Vec2 up;
        int clicks;
    } cases[] = {{{1100, 320}, 1}, {{1120, 340}, 1}, {{600, 100}, 0}};
    // The scene's counters run on from case to case, so the expected clicks add up too: 1, 2, 2.
    int expected = 0;
    for (const Case& c : cases) {
        touch.finger_down(7, {1100, 320});
        EXPECT_TRUE(s.jump->held());
        touch.finger_up(7, c.up);
        EXPECT_FALSE(s.jump->held());
        expected += c.clicks;
        EXPECT_EQ(s.jump_count.click, expected);
    }
    // Press and release come in pairs wherever the finger lifts; only the click depends on the
    // place.
    EXPECT_EQ(s.jump_count.press, 3);
    EXPECT_EQ(s.jump_count.release, 3);
}

TEST_F(DesktopTouchLayer, LabelsLetTouchesThroughAndInactiveControlsTakeNone) {
    EXPECT_EQ(touch.target_at({1000, 50}), &s.look->object());  // under the label
    EXPECT_EQ(touch.target_at({100, 300}), nullptr);            // empty left half
    s.jump->object().set_active(false);
    relayout(1280, 720);
    // With the jump button gone, the same point falls through to the look area beneath it.
    EXPECT_EQ(touch.target_at({1100, 320}), &s.look->object());
}

TEST_F(DesktopTouchLayer, DragIsInReferencePixelsOnLargerWindows) {
    relayout(2560, 1440);
    touch.finger_down(1, {1600, 600});
    touch.finger_move(1, {1700, 800});
    touch.apply();
    // At scale 2 the 100 window pixels to the right count as 50, and the 200 downwards as -100.
    EXPECT_FLOAT_EQ(s.look->drag.x, 50);
    EXPECT_FLOAT_EQ(s.look->drag.y, -100);
}

TEST_F(DesktopTouchLayer, SliderFollowsTheFinger) {
    float seen = -1;
    s.slider->on_value_changed.push_back([&](float v) { seen = v; });
    touch.finger_down(4, {70, 40});
    // The press alone sets the value, before any move.
    EXPECT_FLOAT_EQ(s.slider->value(), 2.5f);
    touch.finger_move(4, {400, 40});
    EXPECT_FLOAT_EQ(s.slider->value(), 10);
    EXPECT_FLOAT_EQ(seen, 10);
    touch.finger_up(4, {400, 40});
}

TEST_F(DesktopTouchLayer, CancelReleasesHeldControls) {
    touch.finger_down(1, {1100, 540});
    touch.finger_down(2, {180, 540});
    touch.cancel_all();
    EXPECT_EQ(s.fire_count.release, 1);
    // The finger still lay on the button, yet a cancelled touch gives a release without a click.
    EXPECT_EQ(s.fire_count.click, 0);
    EXPECT_FALSE(s.move->pressed);
    EXPECT_EQ(touch.finger_count(), 0);
}

}  // namespace
}  // namespace zd
