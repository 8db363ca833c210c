// The player's sound cues: footstep pacing from the movement joystick, the zombie ambience, and
// the cues other behaviours call.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "player/player_fixture.h"

namespace zd::test {
namespace {

// Start times of the footstep clips, in play order. A search from the end limited to position 0
// can match only at the start of the name, so this is a prefix test.
std::vector<float> step_times(const Engine& e) {
    std::vector<float> out;
    for (const PlayRecord& p : e.audio.plays())
        if (p.clip.rfind("step_", 0) == 0) out.push_back(p.time);
    return out;
}

struct StepCase {
    const char* name;
    float h, v;
    bool run, grounded;
    float rate;  // 0: no footsteps at all
};
// The test framework finds this by argument type, so it has to stay in the namespace of StepCase.
// Failures then show the case name instead of raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerSoundSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(PlayerSoundSteps, FootstepsFollowTheJoystickTheGroundAndTheRunningFlag) {
    const StepCase c = GetParam();
    PlayerRig r;
    r.begin();
    // Drops whatever the first frame played, so the list holds only steps made under this case's
    // stick and flags.
    r.engine.audio.clear_plays();
    r.set_move(c.h, c.v);
    if (c.run) r.mc->click_run();
    // 100 frames of 0.02 s make 2 s, enough for three steps even at the slow 0.5 s interval.
    // Ground contact is reported anew before each frame.
    for (int i = 0; i < 100; ++i) {
        if (c.grounded) r.touch_ground();
        r.frame();
    }
    const std::vector<float> t = step_times(r.engine);
    if (c.rate == 0) {
        EXPECT_TRUE(t.empty()) << t.size();
        return;
    }
    ASSERT_GE(t.size(), 3u);
    for (size_t i = 1; i < t.size(); ++i) {
        EXPECT_GT(t[i] - t[i - 1], c.rate);  // strictly longer than the interval
        // A step can start only on a frame, so it may come up to one frame (0.02 s) late. The
        // extra 0.001 absorbs float rounding: at 0.3 the gap lies above 0.3 and at most 0.321.
        EXPECT_LE(t[i] - t[i - 1], c.rate + 0.021f);
    }
    EXPECT_FLOAT_EQ(r.ps->current_rate(), c.rate);
}

// RestRunning shows that the running flag alone paces steps with the stick at zero. Sideways shows
// that a small negative push counts as walking.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerSoundSteps,
                         ::testing::Values(StepCase{"RestWalking", 0, 0, false, true, 0},
                                           StepCase{"RestRunning", 0, 0, true, true, 0.3f},
                                           StepCase{"Walking", 0, 1, false, true, 0.5f},
                                           StepCase{"Sideways", -0.2f, 0, false, true, 0.5f},
                                           StepCase{"InTheAir", 0, 1, false, false, 0}));

TEST(PlayerSound, IntervalSwitchesAtOnceAndDeathSilencesTheSteps) {
    PlayerRig r;
    r.begin();
    r.set_move(0, 1);
    for (int i = 0; i < 30; ++i) {
        r.touch_ground();
        r.frame();
    }
    EXPECT_FLOAT_EQ(r.ps->current_rate(), 0.5f);
    r.mc->click_run();
    r.touch_ground();
    r.frame();
    EXPECT_FLOAT_EQ(r.ps->current_rate(), 0.3f);
    // Health is zeroed and the list cleared before the next frame, so even a step in the frame
    // that notices the death would fail the test.
    r.p->curr_hp = 0;
    r.engine.audio.clear_plays();
    for (int i = 0; i < 100; ++i) {
        r.touch_ground();
        r.frame();
    }
    EXPECT_TRUE(step_times(r.engine).empty());
}

TEST(PlayerSound, FirstStepPlaysOnTheFirstFrameOfMovingOnTheGround) {
    PlayerRig r;
    r.begin();
    for (int i = 0; i < 30; ++i) {  // standing still for longer than the interval
        r.touch_ground();
        r.frame();
    }
    EXPECT_TRUE(step_times(r.engine).empty());
    r.set_move(0, 1);
    r.touch_ground();
    r.frame();
    EXPECT_EQ(step_times(r.engine).size(), 1u);
    EXPECT_EQ(r.engine.audio.plays().back().source, r.sound_obj->path());
}

TEST(PlayerSound, ZombieAmbiencePlaysAtRandomIntervalsWhileAlive) {
    PlayerRig r;
    // The bounds are set before begin, because the first interval is already drawn by the time it
    // returns.
    r.ps->min_rate_zombiesound = 0.5f;
    r.ps->max_rate_zombiesound = 0.7f;
    r.begin();
    EXPECT_GE(r.ps->rate_zombie_sound, 0.5f);
    EXPECT_LE(r.ps->rate_zombie_sound, 0.7f);
    r.frames(150);  // 3 s
    const int roars = r.plays("roar_1");
    // Intervals of 0.5 to 0.7 s in 3 s give between 3 / 0.7, about 4.3, and 3 / 0.5 = 6 roars.
    EXPECT_GE(roars, 4);
    EXPECT_LE(roars, 6);
    r.p->curr_hp = 0;
    r.frames(150);
    EXPECT_EQ(r.plays("roar_1"), roars);
}

TEST(PlayerSound, CuesPlayTheirClipOnceLayered) {
    PlayerRig r;
    r.begin();
    const std::vector<std::pair<std::function<void()>, std::string>> cues = {
        {[&] { r.ps->sound_night_vision(); }, "night_on"},
        {[&] { r.ps->sound_swap_gun(); }, "swap_gun"},
        {[&] { r.ps->sound_aim_gun(); }, "aim_gun"},
        {[&] { r.ps->sound_rage(); }, "perk_rage"},
        {[&] { r.ps->sound_regen(); }, "perk_regen"},
        {[&] { r.ps->sound_invi(); }, "perk_invi"},
        {[&] { r.ps->sound_revive(); }, "perk_revive"},
        {[&] { r.ps->use_s1(); }, "skill_sprint"},
    };
    for (const auto& [cue, clip] : cues) {
        r.engine.audio.clear_plays();
        cue();
        // Stops the test on a wrong count, since the lines below index the first play.
        ASSERT_EQ(r.engine.audio.plays().size(), 1u) << clip;
        EXPECT_EQ(r.engine.audio.plays()[0].clip, clip);
        EXPECT_TRUE(r.engine.audio.plays()[0].one_shot) << clip;
    }
    EXPECT_EQ(player_sound::instance, r.ps);
    EXPECT_EQ(r.ps->player, r.body);
}

}  // namespace
}  // namespace zd::test
