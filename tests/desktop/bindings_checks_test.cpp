// Bindings files with values no stick, mouse or button can use are refused with the file, the
// line and the key; a huge file loads in linear time; the sticks at rest stay at rest.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "desktop/control_scene.h"
#include "platform/desktop/bindings.h"

namespace zd {
namespace {

// The text is handed to the parser directly under the name "b.json", so no file is read. Every
// expected fragment must occur in the one error string, in no particular order.
struct BadBindingsCase {
    const char* label;
    std::string text;
    std::vector<std::string> expected;
};

TEST(DesktopBindingsChecks, BadValuesAreRefusedWithFileLineAndKey) {
    // Together the dead zone cases refuse 0, 1 and a negative value, so the limits themselves are
    // out. In the first case the key stands on the third line of the text, hence "b.json:3:".
    // 1e999 is too large for a double, and the 50,000 brackets would make a parser that recurses
    // without a limit run out of stack.
    const BadBindingsCase cases[] = {
        {"dead zone 0",
         "{\n\"look\": {\"control\": \"touch_look\",\n \"dead_zone\": 0}}",
         {"b.json:3:", "dead_zone"}},
        {"negative dead zone", R"({"look": {"dead_zone": -0.5}})", {"b.json:1:", "dead_zone"}},
        {"dead zone 1", R"({"look": {"dead_zone": 1}})", {"dead_zone"}},
        {"huge mouse scale", R"({"look": {"mouse_scale": 2e38}})", {"mouse_scale"}},
        {"zero mouse scale", R"({"look": {"mouse_scale": 0}})", {"mouse_scale"}},
        {"stick speed a string", R"({"look": {"stick_speed": "fast"}})", {"stick_speed"}},
        {"number out of range", R"({"look": {"stick_speed": 1e999}})", {"b.json", "range"}},
        {"unknown top key", "{\"buttons\": [],\n \"mvoe\": {}}", {"b.json:2:", "mvoe"}},
        {"unknown key in a button",
         R"({"buttons": [{"control": "btn_jump", "key": "space"}]})",
         {"\"key\"", "known: control, keys, mouse, gamepad"}},
        {"empty object", "{}", {"b.json", "binds nothing"}},
        {"button without control", R"({"buttons": [{"keys": "r"}]})", {"control"}},
        {"key list with a number",
         R"({"buttons": [{"control": "x", "keys": ["r", 5]}]})",
         {"keys"}},
        {"nested 50,000 deep",
         std::string(50000, '[') + std::string(50000, ']'),
         {"b.json:1:", "nested too deep"}},
    };
    for (const BadBindingsCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Both are new for each case, so a message from the case before can't satisfy this one.
        BindingConfig out;
        std::string error;
        EXPECT_FALSE(parse_bindings(c.text, "b.json", out, error));
        for (const std::string& want : c.expected)
            EXPECT_NE(error.find(want), std::string::npos) << "missing " << want << " in " << error;
    }
}

// A stick at rest has length 0, and dividing by that length to get a direction would give 0/0, a
// NaN that would reach the movement joystick. The finite check catches that.
TEST(DesktopBindingsChecks, SticksAtRestStayAtRest) {
    test::ControlScene s;
    BindingConfig c;
    std::string error;
    ASSERT_TRUE(parse_bindings(
        R"({"look": {"control": "touch_look", "dead_zone": 0.01}, "move": {"control": "joystick_move"}})",
        "b.json", c, error))
        << error;
    Bindings b(c);
    b.resolve(*s.scene);
    b.gamepad_stick("left", 0, 0);
    b.gamepad_stick("right", 0, 0);
    b.apply(0.02f);
    EXPECT_TRUE(std::isfinite(s.move->horizontal) && std::isfinite(s.move->vertical));
}

// No time is measured: work that grows with the square of the count would need tens of billions of
// steps for 300,000 buttons, and the test would visibly hang. The control names c0 to c299999 are
// all different, while every button shares the key "k".
TEST(DesktopBindingsChecks, HundredsOfThousandsOfButtonsLoadAndResolve) {
    std::string text = "{\"buttons\": [";
    for (int i = 0; i < 300000; ++i)
        text += (i ? "," : "") + std::string("{\"control\": \"c") + std::to_string(i) +
                "\", \"keys\": \"k\"}";
    text += "]}";
    BindingConfig c;
    std::string error;
    ASSERT_TRUE(parse_bindings(text, "big.json", c, error)) << error;
    EXPECT_EQ(c.buttons.size(), 300000u);
    test::ControlScene s;
    Bindings b(c);
    EXPECT_EQ(b.resolve(*s.scene).size(), 300000u);  // none of them is in the scene
}

// The options' stick sensitivity scales the look stick's drag; at 1 the drag is the bindings'
// own. The mouse is not scaled by it.
TEST(DesktopBindingsChecks, StickLookFactorScalesTheRightStickOnly) {
    // Factor 1 must come first, because its drag becomes the base that the later factors are
    // compared with.
    const float factors[] = {1, 0.5f, 2.5f};
    float base = 0;
    for (float factor : factors) {
        test::ControlScene s;
        BindingConfig c;
        std::string error;
        ASSERT_TRUE(parse_bindings(R"({"look": {"control": "touch_look", "stick_speed": 900}})",
                                   "b.json", c, error))
            << error;
        Bindings b(c);
        b.resolve(*s.scene);
        b.stick_look = factor;
        b.gamepad_stick("right", 0.5f, 0);
        b.apply(0.1f);
        const float drag = s.look->drag.x;
        if (factor == 1) {
            base = drag;
            // With a base of 0 the comparisons for the other factors would pass without proving
            // anything.
            EXPECT_GT(drag, 0);
        } else {
            EXPECT_FLOAT_EQ(drag, base * factor);
        }
        // The stick goes back to rest and the drag is cleared so that the next apply shows the
        // mouse alone. Ten units of motion must then give a drag of 10 at every factor.
        b.gamepad_stick("right", 0, 0);
        s.look->drag = {};
        b.mouse_motion(10, 0, 1);
        b.apply(0.1f);
        EXPECT_FLOAT_EQ(s.look->drag.x, 10) << "the mouse keeps its own scale";
    }
}

}  // namespace
}  // namespace zd
