// The run's long-running sums of frame times, and the single-instance references of the run's
// scene objects.
#include <gtest/gtest.h>

#include <limits>

#include "menu/Menu_manager.h"
#include "menu/manager_money.h"
#include "run/run_clock.h"
#include "run/run_fixture.h"

namespace zd::test {
namespace {

TEST(RunClock, FrameTimesAddUpExactlyOverHours) {
    struct Case {
        float dt;
        long frames;
        double expected;
        double tolerance;
    };
    const Case cases[] = {
        {0.02f, 180000, 3600.0, 0},            // an hour of 50 frames a second
        {0.05f, 72000, 3600.0, 0},             // 0.05f is 0.0500000007...
        {0.1f, 36000 * 5, 18000.0, 0},         // five hours
        {1.0f / 60.0f, 216000, 3600.0, 1e-3},  // 0.016666668 a frame: a third of a ms per hour
    };
    for (const Case& c : cases) {
        double t = 0;
        for (long i = 0; i < c.frames; ++i) t = add_frame_time(t, c.dt);
        EXPECT_NEAR(t, c.expected, c.tolerance) << c.dt;
        if (c.tolerance == 0) {
            EXPECT_EQ(t, c.expected) << c.dt;
        }
    }
}

TEST(RunClock, NegativeOrBrokenFrameTimesAddNothing) {
    EXPECT_EQ(add_frame_time(12.5, -0.02f), 12.5);
    EXPECT_EQ(add_frame_time(12.5, 0.0f), 12.5);
    EXPECT_EQ(add_frame_time(12.5, std::numeric_limits<float>::quiet_NaN()), 12.5);
    EXPECT_EQ(add_frame_time(12.5, std::numeric_limits<float>::infinity()), 12.5);
}

RunWorld clock_only_run() {
    RunOptions o;
    o.spawn_distances = {};
    o.with_spawner = false;
    return RunWorld(o);
}

// The reading a real run of 0.02 s frames shows after so many seconds of play.
TEST(DirectorClock, RealFramesReadTheRightSecondAfterAnHour) {
    RunWorld w = clock_only_run();
    w.begin();  // the first frame: 0.02 s
    struct Step {
        long to_frame;
        const char* text;
    };
    const Step steps[] = {
        {179950, "0h59m59"}, {179995, "0h59m59"}, {180000, "1h0m0"}, {180050, "1h0m1"}};
    long done = 1;
    for (const Step& s : steps) {
        for (; done < s.to_frame; ++done) w.gm->start_game();
        w.frame();  // the frame that reaches s.to_frame
        ++done;
        // start_game above summed the clock without a frame; the frame added the last one.
        EXPECT_EQ(w.text_time->text, s.text) << s.to_frame;
    }
}

TEST(DirectorClock, SixtyFramesASecondKeepUp) {
    RunWorld w = clock_only_run();
    const float dt = 1.0f / 60.0f;
    w.begin();
    for (long i = 1; i < 216000; ++i) w.frame(dt);
    EXPECT_EQ(w.text_time->text, "1h0m0");
    EXPECT_NEAR(w.gm->time_play, 3600.0 + 0.02 - dt, 1e-3);
}

// The boss timer sums frame times as the clock does: an interval of an hour and a half fires on
// the frame it is reached, not minutes early or late.
TEST(DirectorClock, BossTimerFiresOnTheFrameItsIntervalIsReached) {
    RunOptions o;
    o.min_time_spawn_boss = o.max_time_spawn_boss = 5400;
    o.spawn_distances = {};
    o.with_spawner = false;
    RunWorld w(o);
    w.frame(0.1f);  // creation; the director's frame counts these 0.1 s
    w.gm->curr_time_spawn_boss = 0;
    w.gm->is_relax = false;
    // The timer steps of 0.1 s frames in the middle of a day.
    for (int i = 1; i < 54000; ++i) w.gm->count_spawn_boss();
    EXPECT_FALSE(w.gm->is_spawn_boss);
    EXPECT_DOUBLE_EQ(w.gm->curr_time_spawn_boss, 5399.9);
    w.gm->count_spawn_boss();
    EXPECT_TRUE(w.gm->is_spawn_boss);
}

// Destroying the director's or the spawner's object ends their single-instance references at
// once, as the player's does: a zombie dying later counts down no dead director.
TEST(RunInstances, DestroyedDirectorAndSpawnerAreNoLongerTheRuns) {
    RunOptions o;
    o.spawn_distances = {};
    RunWorld w(o);
    Normal_zombie& z = w.add_zombie({30, 0.9f, 0}, ZombieKind{});
    w.begin();
    ASSERT_EQ(gamemanager::instance, w.gm);
    ASSERT_EQ(spawn_re::instance, w.re);
    w.s->destroy(&w.gm->object());
    w.s->destroy(&w.re->object());
    EXPECT_EQ(gamemanager::instance, nullptr);
    EXPECT_EQ(spawn_re::instance, nullptr);
    const int kills = endgame::kill;
    z.takedmg(1000);
    w.frames(2);
    EXPECT_TRUE(z.isdie);
    EXPECT_EQ(endgame::kill, kills + 1);
    EXPECT_EQ(gamemanager::instance, nullptr);
}

// A zombie hit in the physics step between its spawn and its late creation keeps that damage:
// its health is set at its early creation, so the tally and the health agree.
TEST(ZombieCreation, HitBeforeTheFirstFrameCountsAgainstItsHealth) {
    RunOptions o;
    o.spawn_distances = {};
    RunWorld w(o);
    w.begin();
    gamemanager::wave_power = 2;
    const int dmg_before = endgame::dmg;
    Normal_zombie& z = w.add_zombie({30, 0.9f, 0}, ZombieKind{});
    ASSERT_FALSE(z.started());
    EXPECT_FLOAT_EQ(z.enemy_hp_curr, 120);  // the day's strength, already
    z.takedmg(30);                          // a bullet's contact in the next physics step
    w.frame();
    ASSERT_TRUE(z.started());
    EXPECT_FLOAT_EQ(z.enemy_hp_max, 120);
    EXPECT_FLOAT_EQ(z.enemy_hp_curr, 90);
    EXPECT_EQ(endgame::dmg - dmg_before, 30);
    gamemanager::wave_power = 0;
}

}  // namespace
}  // namespace zd::test
