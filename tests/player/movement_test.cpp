// Look, movement, running, jumping, the field of view and the movement animation, through the
// player's real frame with the touch controls moved between frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "player/player_fixture.h"

namespace zd::test {
namespace {

// Two rotations turn the axes the same way.
void expect_same_rotation(Quat a, Quat b) {
    for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) {
        Vec3 u = a * axis, v = b * axis;
        EXPECT_NEAR(distance(u, v), 0, 1e-4) << axis.x << axis.y << axis.z;
    }
}

struct LookCase {
    float drag_y;
    int frames;
    float rootx;
};
void PrintTo(const LookCase& c, std::ostream* os) {
    *os << "drag " << c.drag_y << " for " << c.frames << " frames";
}

class PlayerLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(PlayerLook, TiltIsClampedAndPosesThePivotAndTheArms) {
    PlayerRig r;
    r.begin();
    r.set_look_drag(0, GetParam().drag_y);
    r.frames(GetParam().frames);
    const float x = GetParam().rootx;
    EXPECT_FLOAT_EQ(r.p->rootx, x);
    expect_same_rotation(r.anchor->local_rotation(), Quat::euler(x + 30, 0, 0));
    expect_same_rotation(r.rig_aim->local_rotation(), Quat::euler(-0.25f * x, 85, 0.5f * x - 65));
}

// Drag / 5 x sensitivity 1 per frame; the view tilts against the drag.
INSTANTIATE_TEST_SUITE_P(Drag, PlayerLook,
                         ::testing::Values(LookCase{-50, 3, 30}, LookCase{-100, 5, 60},
                                           LookCase{100, 4, -60}, LookCase{25, 2, -10}));

TEST(PlayerMovement, HeadingAccumulatesAndIsAbsolute) {
    PlayerRig r;
    r.begin();
    r.set_look_drag(50, 0);  // 10 degrees a frame
    r.frames(3);
    EXPECT_FLOAT_EQ(r.p->rate_recoil_x, 30);
    EXPECT_NEAR(r.body->euler_angles().y, 30, 1e-3);
    // A sideways kick of the gun lands in the heading too.
    r.set_look_drag(0, 0);
    r.p->rate_recoil_x = 400;
    r.frame();
    EXPECT_NEAR(r.body->euler_angles().y, 40, 1e-3);
}

TEST(PlayerMovement, FireControlTurnsTheViewWhileHeld) {
    PlayerRig r;
    r.begin();
    prefs().set_float("sensi", 2);
    r.set_look_drag(50, 50);  // ignored while firing
    r.set_fire_stick(0.5f, -1);
    r.mc->click_fire();
    r.frame();
    EXPECT_FLOAT_EQ(r.p->xcam, 1.5f);  // 0.5 x 1.5 x 2
    EXPECT_FLOAT_EQ(r.p->ycam, -3);
    EXPECT_FLOAT_EQ(r.p->rootx, 3);
    r.mc->unclick_fire();
    r.frame();
    EXPECT_FLOAT_EQ(r.p->xcam, 20);  // 50 / 5 x 2
}

TEST(PlayerMovement, LookStopsWithoutASavedSensitivity) {
    PlayerRig r;
    r.begin();
    prefs().delete_all();
    r.set_look_drag(50, 50);
    r.frames(3);
    EXPECT_FLOAT_EQ(r.p->rate_recoil_x, 0);
    EXPECT_FLOAT_EQ(r.p->rootx, 0);
}

TEST(PlayerMovement, JoystickMovesTheBodyAtWalkingSpeed) {
    PlayerRig r;
    r.begin();
    r.set_move(0.5f, 1);
    r.frame();
    const Vec3 v = r.body->get<RigidBody>()->velocity();
    EXPECT_NEAR(v.x, 1.5f, 1e-4);  // speed_run 300 / 100
    EXPECT_NEAR(v.z, 3, 1e-4);
    EXPECT_FLOAT_EQ(r.p->speed, 3);
}

TEST(PlayerMovement, RunButtonHoldsTheForwardInput) {
    PlayerRig r;
    r.begin();
    r.set_move(0, 0);
    r.mc->click_run();
    r.frame();
    EXPECT_TRUE(r.p->isrun);
    EXPECT_FLOAT_EQ(r.p->speed, 0.5f + 4.5f);  // speed_bonus x 0.5 + 3 x 1.5
    EXPECT_TRUE(r.body_anim->get_bool("isrun"));
    EXPECT_TRUE(r.cam_anim->get_bool("isrun"));
    r.set_move(0, -1);  // the forward axis is ignored while the button is held
    r.frame();
    EXPECT_NEAR(r.body->get<RigidBody>()->velocity().z, 5, 1e-4);
    // Out of stamina with the button still held: walking forward at walking speed.
    r.p->curr_stamina = 0;
    r.frame();
    EXPECT_FALSE(r.p->isrun);
    r.frame();
    EXPECT_NEAR(r.body->get<RigidBody>()->velocity().z, 3, 1e-4);
    EXPECT_FLOAT_EQ(r.p->ymove, 1);
    r.mc->unclick_run();
    r.frame();
    EXPECT_NEAR(r.body->get<RigidBody>()->velocity().z, -3, 1e-4);
}

TEST(PlayerMovement, AimingWhileRunningWalksForwardAtAThirdOfTheSpeed) {
    PlayerRig r;
    r.begin();
    r.give_gun();
    r.mc->click_run();
    r.frame();
    ASSERT_TRUE(r.p->isrun);
    r.mc->click_aim();
    r.frame();
    EXPECT_FALSE(r.p->isrun);
    EXPECT_TRUE(r.p->is_aim);
    r.frame();
    // Aiming set the speed to 300 / 300 before this frame's movement.
    EXPECT_NEAR(r.body->get<RigidBody>()->velocity().z, 1, 1e-4);
}

TEST(PlayerMovement, JumpNeedsGroundAndALandingDelayCountedTwiceAFrame) {
    PlayerRig r;
    r.begin();
    r.frame();
    EXPECT_FALSE(r.p->is_can_jump);  // never touched the ground
    r.touch_ground();
    r.frame();
    ASSERT_TRUE(r.p->is_can_jump);
    r.mc->click_jump();
    r.frame();
    EXPECT_EQ(r.body_anim->fired("isjump"), 1);
    EXPECT_FALSE(r.p->is_can_jump);
    EXPECT_FALSE(mobile_control::is_mobile_jump);
    EXPECT_GT(r.body->get<RigidBody>()->velocity().y, 0);
    // Still touching: allowed again after 0.25 s of frame time (0.5 s counted twice a frame).
    int frames = 0;
    while (!r.p->is_can_jump && frames < 50) {
        r.touch_ground();
        r.frame();
        ++frames;
    }
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 13);
}

TEST(PlayerMovement, LaterLandingAllowsTheJumpOnTheFirstFrameOfContact) {
    PlayerRig r;
    r.begin();
    r.touch_ground();
    r.frame();
    r.mc->click_jump();
    r.leave_ground();
    r.frame();
    r.frames(30);  // the delay has run out in the air
    EXPECT_FALSE(r.p->is_can_jump);
    r.touch_ground();
    r.frame();
    EXPECT_TRUE(r.p->is_can_jump);
}

TEST(PlayerMovement, JumpPressesThatCannotActAreLost) {
    PlayerRig r;
    r.begin();
    r.touch_ground();
    r.frame();
    // Pressed and released between two frames: nothing to read.
    r.mc->click_jump();
    r.mc->unclick_jump();
    r.frame();
    EXPECT_EQ(r.body_anim->fired("isjump"), 0);
    // A press while airborne is consumed and does not wait for the landing.
    r.p->is_can_jump = false;
    r.p->curr_time_jump = 10;
    r.mc->click_jump();
    r.frame();
    EXPECT_FALSE(mobile_control::is_mobile_jump);
    r.p->curr_time_jump = 0;
    r.touch_ground();
    r.frames(3);
    EXPECT_TRUE(r.p->is_can_jump);
    EXPECT_EQ(r.body_anim->fired("isjump"), 0);
}

TEST(PlayerMovement, AimingNarrowsTheViewInSteps) {
    PlayerRig r;
    r.begin();
    r.give_gun(10);
    r.mc->click_aim();
    std::vector<float> fov;
    for (int i = 0; i < 6; ++i) {
        r.frame();
        fov.push_back(r.camera().field_of_view);
    }
    EXPECT_EQ(fov, (std::vector<float>{57, 55, 53, 51, 49, 49}));
    r.mc->unclick_aim();
    r.frames(11);
    EXPECT_FLOAT_EQ(r.camera().field_of_view, 60);
    r.frame();  // at the normal view a frame takes 1 and gives it back
    EXPECT_FLOAT_EQ(r.camera().field_of_view, 60);
}

TEST(PlayerMovement, RunningWidensTheViewAndWalkingBringsItBack) {
    PlayerRig r;
    r.begin();
    r.mc->click_run();
    r.frames(4);
    EXPECT_FLOAT_EQ(r.camera().field_of_view, 62);
    r.frames(40);
    EXPECT_FLOAT_EQ(r.camera().field_of_view, 70);
    r.mc->unclick_run();
    r.frame();
    EXPECT_FLOAT_EQ(r.camera().field_of_view, 69);
}

TEST(PlayerMovement, MeleeWeaponDoesNotNarrowTheView) {
    PlayerRig r;
    r.begin();
    r.mc->click_aim();
    r.frames(3);
    EXPECT_FALSE(r.p->is_aim);
    EXPECT_FLOAT_EQ(r.camera().field_of_view, 60);
}

struct AnimCase {
    float h, v;
    const char* param;  // null: none
};
void PrintTo(const AnimCase& c, std::ostream* os) {
    *os << "h " << c.h << " v " << c.v << " " << (c.param ? c.param : "none");
}

class PlayerAnimation : public ::testing::TestWithParam<AnimCase> {};

TEST_P(PlayerAnimation, SidewaysInputWinsOverForward) {
    PlayerRig r;
    r.begin();
    r.set_move(GetParam().h, GetParam().v);
    r.frames(2);  // the animation reads the previous frame's input
    int set = 0;
    for (const char* name : {"isforward", "isbackward", "ismoveleft", "ismoveright"}) {
        const bool expected = GetParam().param && std::string(GetParam().param) == name;
        EXPECT_EQ(r.body_anim->get_bool(name), expected) << name;
        set += r.body_anim->get_bool(name);
    }
    EXPECT_EQ(r.cam_anim->get_bool("ismove"), GetParam().param != nullptr);
    EXPECT_LE(set, 1);
}

INSTANTIATE_TEST_SUITE_P(Input, PlayerAnimation,
                         ::testing::Values(AnimCase{0.5f, 1, "ismoveright"},
                                           AnimCase{-0.5f, 1, "ismoveleft"},
                                           AnimCase{0, 1, "isforward"},
                                           AnimCase{0.1f, -0.5f, "isbackward"},
                                           AnimCase{0.05f, -0.05f, nullptr}));

}  // namespace
}  // namespace zd::test
