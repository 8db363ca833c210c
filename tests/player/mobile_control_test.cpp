// The touch controls: each handler raises or lowers its class-wide flag, and the look area's
// drag reaches the player every frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/scene/scene.h"
#include "player/FixedButton.h"
#include "player/FixedJoystick.h"
#include "player/FixedTouchField.h"
#include "player/player_fixture.h"

namespace zd::test {
namespace {

// Ties handler names to the flag they drive. The flag is reached by pointer, which works because
// it belongs to the class: the table can be built before a scene or a control exists.
struct Binding {
    const char* press;
    const char* release;  // null: no release handler
    bool* flag;
};
void PrintTo(const Binding& b, std::ostream* os) {
    *os << b.press;
}

class MobileControlHandlers : public ::testing::TestWithParam<Binding> {};

// Finds a handler by the name the scene binds it with.
std::function<void()> handler(mobile_control& mc, const std::string& name) {
    // Keeps the handler whose name matches. Handlers taking a float are passed over, so asking for
    // one of those, or for an unknown name, gives back an empty function.
    struct Finder : MethodVisitor {
        std::string want;
        std::function<void()> found;
        void method(const char* n, std::function<void()> c) override {
            if (want == n) found = std::move(c);
        }
        void method(const char*, std::function<void(float)>) override {}
    } f;
    f.want = name;
    mc.methods(f);
    return f.found;
}

TEST_P(MobileControlHandlers, PressRaisesAndReleaseLowers) {
    // The flags are shared by the whole process, so one raised by an earlier test would still be
    // up here.
    reset_touch_flags();
    Engine e;
    Scene& s = e.start_empty_scene("t");
    auto& mc = s.create("Player").add<mobile_control>();
    auto press = handler(mc, GetParam().press);
    // Calling an empty function throws std::bad_function_call, so a missing handler is reported by
    // name first.
    ASSERT_TRUE(press) << GetParam().press;
    press();
    EXPECT_TRUE(*GetParam().flag);
    // The weapon and pause controls have no release handler; their flags stay up until a player's
    // frame consumes them.
    if (!GetParam().release) return;
    auto release = handler(mc, GetParam().release);
    ASSERT_TRUE(release) << GetParam().release;
    release();
    EXPECT_FALSE(*GetParam().flag);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, MobileControlHandlers,
    ::testing::Values(Binding{"click_fire", "unclick_fire", &mobile_control::is_mobile_fire},
                      Binding{"click_jump", "unclick_jump", &mobile_control::is_mobile_jump},
                      Binding{"click_aim", "unclick_aim", &mobile_control::is_mobile_aim},
                      Binding{"click_reload", "unclick_reload", &mobile_control::is_mobile_reload},
                      Binding{"click_run", "unclick_run", &mobile_control::is_mobile_run},
                      Binding{"click_night", "unclick_night", &mobile_control::is_mobile_night},
                      Binding{"click_genade", "unclick_genade", &mobile_control::is_mobile_genade},
                      Binding{"click_weapon0", nullptr, &mobile_control::is_weapon_0},
                      Binding{"click_weapon1", nullptr, &mobile_control::is_weapon_1},
                      Binding{"click_weapon2", nullptr, &mobile_control::is_weapon_2},
                      Binding{"click_pause", nullptr, &mobile_control::is_pause}));

// These handlers are separate from the click_weapon ones: they store a number one higher than that
// in their name, so weapon_0 stores 1, and request no swap.
TEST(MobileControl, WeaponNumberHandlersChangeOnlyTheNumber) {
    reset_touch_flags();
    Engine e;
    Scene& s = e.start_empty_scene("t");
    auto& mc = s.create("Player").add<mobile_control>();
    for (auto [name, n] : {std::pair{"weapon_0", 1}, {"weapon_1", 2}, {"weapon_2", 3}}) {
        // The result is called without a check, so all three names must exist among the handlers.
        handler(mc, name)();
        EXPECT_EQ(mobile_control::numb_weapon, n);
    }
    EXPECT_FALSE(mobile_control::is_weapon_0 || mobile_control::is_weapon_1 ||
                 mobile_control::is_weapon_2);
}

TEST(MobileControl, LookDragReachesThePlayerEachFrame) {
    PlayerRig r;
    r.begin();
    r.set_look_drag(12, -4);
    r.frame();
    EXPECT_FLOAT_EQ(r.p->joystick2.x, 12);
    EXPECT_FLOAT_EQ(r.p->joystick2.y, -4);
    // Each frame replaces the drag and does not add to it, so a zero drag clears joystick2. The
    // heading keeps what the first frame gave it: 12 / 5 = 2.4 degrees, with nothing added by the
    // second.
    r.set_look_drag(0, 0);  // untouched: no look
    r.frame();
    EXPECT_FLOAT_EQ(r.p->joystick2.x, 0);
    EXPECT_FLOAT_EQ(r.p->rate_recoil_x, 12.0f / 5);
}

TEST(MobileControl, PlatformControlsAsTheGameNamesThem) {
    Engine e;
    // The button, the joystick and their wrappers share one object, and the touch area has its
    // wrapper on another. The test drives the platform control and reads the result from the
    // wrapper beside it.
    Scene& s = e.start_empty_scene("t");
    SceneObject& pad = s.create("pad");
    pad.add<UiButton>();
    auto& joy = pad.add<VirtualJoystick>();
    auto& fb = pad.add<FixedButton>();
    auto& fj = pad.add<FixedJoystick>();
    SceneObject& area = s.create("area");
    area.add<TouchArea>().drag = {3, -2};
    auto& ft = area.add<FixedTouchField>();
    s.flush_creations();
    // The new objects get a frame before the controls are used, so the wrappers have started by
    // the time the first press comes.
    e.frame(0.02f);
    pad.get<UiButton>()->press();
    EXPECT_TRUE(fb.Pressed);
    pad.get<UiButton>()->release();
    EXPECT_FALSE(fb.Pressed);
    // Values of different size and sign show that the axes are neither swapped nor flipped.
    joy.set(0.5f, -0.25f);
    EXPECT_FLOAT_EQ(fj.Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(fj.Vertical(), -0.25f);
    EXPECT_FLOAT_EQ(ft.TouchDist().x, 3);
    EXPECT_FLOAT_EQ(ft.TouchDist().y, -2);
    // With no joystick the axes read as zero, so a caller may pass null.
    EXPECT_FLOAT_EQ(joystick_axes(nullptr).x, 0);
}

TEST(MobileControl, FlagsOutliveTheScene) {
    reset_touch_flags();
    {
        // The rig lives in its own block, so its scene is gone before the flag is checked. The
        // player is dead, so the frame leaves the press unconsumed.
        PlayerRig r;
        r.begin();
        r.mc->click_weapon1();
        r.p->curr_hp = 0;
        r.frame();
    }
    EXPECT_TRUE(mobile_control::is_weapon_1);
    // The next run swaps in its first frames.
    PlayerRig next({.with_loadout = true});
    // Raised once the rig exists and before begin(), so the press is waiting when the new run
    // starts. begin() alone is enough to consume it: no further frame runs before the checks.
    mobile_control::is_weapon_1 = true;
    next.begin();
    EXPECT_FALSE(mobile_control::is_weapon_1);
    EXPECT_EQ(next.p->weapon, next.inv->slot2);
}

}  // namespace
}  // namespace zd::test
