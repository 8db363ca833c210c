// The player's look options: invert, the factor while aiming; the defaults leave the look as the
// game makes it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "player/player_fixture.h"

namespace zd::test {
namespace {

struct LookOptionsCase {
    const char* name;
    bool invert;
    float aim_look;
    bool aiming;
    float heading, tilt;  // after one frame of drag (50, -50): 10 degrees each as the game makes it
};

void PrintTo(const LookOptionsCase& c, std::ostream* os) {
    *os << c.name;
}

class LookOptions : public ::testing::TestWithParam<LookOptionsCase> {};

TEST_P(LookOptions, TurnAndTilt) {
    const LookOptionsCase& c = GetParam();
    PlayerRig r;
    PlayerOptions o;
    o.invert_look = c.invert;
    o.aim_look = c.aim_look;
    std::string error;
    ASSERT_TRUE(r.engine.options.set(o, error));
    r.begin();
    // The rig's player holds no gun, so nothing takes the aim back within the frame.
    r.p->is_aim = c.aiming;
    const float heading0 = r.p->rate_recoil_x, tilt0 = r.p->rootx;
    r.set_look_drag(50, -50);
    r.frame();
    ASSERT_EQ(r.p->is_aim, c.aiming);
    EXPECT_FLOAT_EQ(r.p->rate_recoil_x - heading0, c.heading);
    EXPECT_FLOAT_EQ(r.p->rootx - tilt0, c.tilt);
}

INSTANTIATE_TEST_SUITE_P(Options, LookOptions,
                         ::testing::Values(
                             // The defaults: exactly the game's own look, aiming or not.
                             LookOptionsCase{"defaults", false, 1, false, 10, 10},
                             LookOptionsCase{"defaults_aiming", false, 1, true, 10, 10},
                             LookOptionsCase{"inverted", true, 1, false, 10, -10},
                             // The aim factor applies while aiming only.
                             LookOptionsCase{"aim_factor_not_aiming", false, 0.5f, false, 10, 10},
                             LookOptionsCase{"aim_factor_aiming", false, 0.5f, true, 5, 5},
                             LookOptionsCase{"inverted_aiming", true, 0.5f, true, 5, -5}));

}  // namespace
}  // namespace zd::test
