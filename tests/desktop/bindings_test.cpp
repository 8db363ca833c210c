/*
 * Feeds key, mouse, gamepad and stick events to Bindings and checks what they do to the controls
 * of a scene. Bindings text is parsed into a BindingConfig, a Bindings object is built from it,
 * and resolve ties it to the scene's controls before any event is sent. Button presses and
 * releases reach their control at once, while movement and looking take effect at the next apply.
 * Most tests use a small test scene and the bindings text below; the last ones load the shipped
 * bindings and try them on the real run scene.
 */
#include "platform/desktop/bindings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "bot/launch_aids.h"
#include "content/game_content.h"
#include "desktop/control_scene.h"
#include "platform/desktop/touch_layer.h"
#include "platform/desktop/ui_layout.h"

namespace zd {
namespace {

// The control "btn_missing" is not in the test scene, which gives resolve something to report.
// Fire and jump each have two sources, so the tests can reach one control from different devices.
constexpr const char* kTestBindings = R"({
  "move": {"control": "joystick_move", "up": "w", "down": "s", "left": "a", "right": "d", "stick": "left"},
  "look": {"control": "touch_look", "mouse_scale": 1.0, "stick": "right", "stick_speed": 600},
  "buttons": [
    {"control": "joystick_fire", "mouse": "left", "gamepad": "righttrigger"},
    {"control": "btn_jump", "keys": ["space"], "gamepad": "a"},
    {"control": "btn_missing", "keys": "r"}
  ]
})";

class DesktopBindings : public ::testing::Test {
  protected:
    void SetUp() override {
        BindingConfig c;
        std::string error;
        ASSERT_TRUE(parse_bindings(kTestBindings, "test", c, error)) << error;
        b = std::make_unique<Bindings>(c);
        missing = b->resolve(*s.scene);
    }
    // Declared before b, so the bindings are destroyed before the scene whose controls they were
    // resolved against.
    test::ControlScene s;
    std::unique_ptr<Bindings> b;
    std::vector<std::string> missing;
};

TEST_F(DesktopBindings, ResolveReportsControlsTheSceneLacks) {
    EXPECT_EQ(missing, std::vector<std::string>{"btn_missing"});
    EXPECT_TRUE(b->has_look());
}

// Two keys at right angles give a direction of length 1, not 1.41: "a" and "w" make (-1, 1), which
// is scaled to (-0.7071, 0.7071). Opposite keys cancel to 0. Once the keys are up, the next apply
// must let go of the joystick.
TEST_F(DesktopBindings, KeysDriveTheMovementJoystick) {
    struct Case {
        std::vector<std::string> keys;
        float h, v;
    } cases[] = {{{"w"}, 0, 1},
                 {{"s"}, 0, -1},
                 {{"d"}, 1, 0},
                 {{"a", "w"}, -0.7071f, 0.7071f},
                 {{"a", "d"}, 0, 0}};
    for (const Case& c : cases) {
        for (auto& k : c.keys) b->key(k, true);
        b->apply(0.02f);
        EXPECT_NEAR(s.move->horizontal, c.h, 1e-3f);
        EXPECT_NEAR(s.move->vertical, c.v, 1e-3f);
        for (auto& k : c.keys) b->key(k, false);
        b->apply(0.02f);
        EXPECT_FALSE(s.move->pressed);
        EXPECT_FLOAT_EQ(s.move->vertical, 0);
    }
}

// A control is held as long as at least one source holds it. The space key goes up while the
// gamepad button is still down, so nothing is released; letting go of the gamepad button then
// gives the one release and the one click.
TEST_F(DesktopBindings, ButtonsBehaveLikeTheirTouchTwin) {
    b->key("space", true);
    b->key("space", true);  // a repeat presses nothing more
    EXPECT_EQ(s.jump_count.press, 1);
    b->gamepad_button("a", true);  // a second source on a held control
    b->key("space", false);
    EXPECT_EQ(s.jump_count.release, 0);
    b->gamepad_button("a", false);
    EXPECT_EQ(s.jump_count.release, 1);
    EXPECT_EQ(s.jump_count.click, 1);
}

TEST_F(DesktopBindings, MouseFiresAndLooksAndFireTurnsLikeDraggingIt) {
    // Mouse motion counts down as positive but drag counts up as positive, so -15 becomes 15.
    b->mouse_motion(30, -15, 1);  // pointer locked: 30 right, 15 up
    b->apply(0.02f);
    EXPECT_FLOAT_EQ(s.look->drag.x, 30);
    EXPECT_FLOAT_EQ(s.look->drag.y, 15);

    b->mouse_button("left", true);
    EXPECT_EQ(s.fire_count.press, 1);
    EXPECT_TRUE(s.fire->pressed);
    EXPECT_FLOAT_EQ(s.fire->horizontal, 0);  // held at its centre
    // Cleared so that the look drag from the first motion is not left over.
    s.look->drag = {};
    b->mouse_motion(15, 0, 1);
    b->apply(0.02f);
    EXPECT_FLOAT_EQ(s.fire->horizontal, 1);  // 15 / 7.5 = 2, clamped
    // The tilt comes from the motion since the last apply and does not add up: 3 / 7.5 = 0.4,
    // although the joystick stood at 1 just before.
    b->mouse_motion(3, 0, 1);
    b->apply(0.02f);
    EXPECT_FLOAT_EQ(s.fire->horizontal, 0.4f);
    b->mouse_button("left", false);
    EXPECT_EQ(s.fire_count.release, 1);
    EXPECT_FALSE(s.fire->pressed);
}

TEST_F(DesktopBindings, GamepadReachesTheSameControls) {
    // The stick's vertical axis is negative upwards, the reverse of the joystick's, so -1 must
    // arrive as +1.
    b->gamepad_stick("left", 0.0f, -1.0f);  // stick up
    b->gamepad_stick("right", 0.5f, 0.0f);
    b->gamepad_button("righttrigger", true);
    b->apply(0.1f);
    EXPECT_NEAR(s.move->vertical, 1, 1e-4f);
    EXPECT_GT(s.look->drag.x, 0);
    EXPECT_EQ(s.fire_count.press, 1);
    // The length is about 0.14, so the joystick must be let go instead of being held with a slight
    // tilt.
    b->gamepad_stick("left", 0.1f, 0.1f);  // inside the dead zone
    b->apply(0.1f);
    EXPECT_FALSE(s.move->pressed);
}

// The finger asks for 0.5 up and the key for full down. The bindings are applied last and would
// overwrite the finger's value, so the callback tells them which controls a finger owns. The
// finger's position is only half up in a 1280 by 720 layout.
TEST_F(DesktopBindings, AFingerOnTheJoystickWinsOverKeys) {
    UiLayout layout = layout_ui(*s.scene, 1280, 720);
    TouchLayer touch;
    touch.set_layout(&layout);
    touch.finger_down(1, {180, 490});  // half up
    b->key("s", true);
    touch.apply();
    b->apply(0.02f, [&](const Component* c) { return touch.owns(c); });
    EXPECT_FLOAT_EQ(s.move->vertical, 0.5f);
}

// Covers a button without a control, broken JSON and a file that does not exist.
TEST(DesktopBindingsFile, BadFilesAreRefusedWithTheirName) {
    BindingConfig c;
    std::string error;
    EXPECT_FALSE(parse_bindings("{\"buttons\": [{\"keys\": \"r\"}]}", "my.json", c, error));
    EXPECT_NE(error.find("my.json"), std::string::npos) << error;
    EXPECT_FALSE(parse_bindings("[1, 2", "x.json", c, error));
    EXPECT_FALSE(load_bindings_file("/nonexistent/b.json", c, error));
    EXPECT_NE(error.find("/nonexistent/b.json"), std::string::npos);
}

TEST(DesktopBindingsFile, ShippedBindingsLoad) {
    BindingConfig c;
    std::string error;
    ASSERT_TRUE(load_bindings_file(std::string(ZDAYS_CONTENT_DIR) + "/bindings.json", c, error))
        << error;
    EXPECT_FALSE(c.move_control.empty());
    EXPECT_FALSE(c.look_control.empty());
    // A lower limit, so adding buttons to the shipped file does not break the test.
    EXPECT_GE(c.buttons.size(), 10u);
}

}  // namespace
}  // namespace zd

namespace zd {
namespace {

// The shipped bindings against the real run scene: every control is there, and a key holds the
// same button a finger would.
TEST(DesktopBindingsYard, ShippedBindingsFindEveryControlOfTheRun) {
    // The game's content has to be registered before the scene "yard" is loaded.
    Engine e;
    register_game_content(e, GameSetup{});
    ASSERT_TRUE(e.load_scene_now("yard"));
    Bindings b;
    EXPECT_EQ(b.resolve(*e.scene()), std::vector<std::string>{});
    EXPECT_TRUE(b.has_look());
    SceneObject* jump = find_object_named(*e.scene(), "btn_jump");
    ASSERT_NE(jump, nullptr);
    b.key("space", true);
    // No apply is needed between the key event and this check.
    EXPECT_TRUE(jump->get<UiButton>()->held());
    b.key("space", false);
    EXPECT_FALSE(jump->get<UiButton>()->held());
    SceneObject* fire = find_object_named(*e.scene(), "joystick_fire");
    b.mouse_button("left", true);
    // The fire control is a joystick and a button on one object, and a press must reach both.
    EXPECT_TRUE(fire->get<VirtualJoystick>()->pressed);
    EXPECT_TRUE(fire->get<UiButton>()->held());
    b.mouse_button("left", false);
}

}  // namespace
}  // namespace zd
