// The run director: the day cycle, the spawn band, bosses, the map reveal, the clock and the
// tallies, through real frames of a tiny run.
#include <gtest/gtest.h>

#include <algorithm>

#include "run/run_fixture.h"

namespace zd::test {
namespace {

// Deals far more damage than a test zombie has hit points, through takedmg, so each death runs its
// usual course. living_zombies returns its own vector, which deaths cannot alter during the loop.
void kill_all(RunWorld& w) {
    for (Normal_zombie* z : w.living_zombies()) z->takedmg(100000);
}

TEST(DirectorTest, DayRunsFromSpawningThroughFightingAndRestIntoTheNextDay) {
    RunOptions o;
    o.quantity = 4;
    o.factor_quantity = 2;
    // The current and the reload value are equal, so the first rest and the one prepared for the
    // next day both last 2 s.
    o.curr_time_relax = o.max_time_relax = 2;
    o.resource_places = 30;
    RunWorld w(o);
    w.begin();
    gamemanager& gm = *w.gm;
    EXPECT_TRUE(gm.is_spawn);
    EXPECT_EQ(gamemanager::instance, &gm);

    // Spawning: every point lies in the band, so one zombie per frame until the quota is out.
    w.frames(10);
    EXPECT_EQ(int(w.zombies().size()), 4);
    EXPECT_EQ(gm.curr_quantity, 4);
    EXPECT_FALSE(gm.is_spawn);
    // One here means the rest cues are still owed. It is back to zero once they have played, and
    // later rest frames add no second helicopter.
    EXPECT_EQ(gm.numb_relax, 1);
    EXPECT_EQ(w.plays("radio_newwave_1"), 1);
    EXPECT_EQ(w.text_killed->text, "4");
    EXPECT_EQ(w.text_wave->text, "Ngày 0");

    // Fighting: no rest while any is alive, no case yet and no distance line.
    EXPECT_FALSE(gm.is_relax);
    EXPECT_FALSE(w.notice->active_self());
    EXPECT_EQ(w.text_case->text, "");
    EXPECT_EQ(w.count_tag("case"), 0);
    ASSERT_GT(w.count_tag("resource"), 0);
    const auto resources = w.s->find_with_tag("resource");
    // Held as Ref handles because the next day destroys these objects and they are asked about
    // again afterwards, when raw pointers would dangle.
    const std::vector<Ref<SceneObject>> old_resources(resources.begin(), resources.end());

    // Rest: the last death is counted in the zombie's next frame; in the frame after, the map
    // shows (none left of the quota) and the rest flag rises; one frame later the case drops and
    // the three rest cues play in order, once.
    kill_all(w);
    // Cleared after the damage is dealt, yet the four death sounds are still expected below: they
    // are played in the zombies' next frame, not inside takedmg.
    w.engine.audio.clear_plays();
    w.frames(3);
    EXPECT_EQ(gm.curr_quantity, 0);
    EXPECT_TRUE(gm.is_relax);
    EXPECT_EQ(gm.numb_relax, 0);
    EXPECT_EQ(w.count_tag("case"), 1);
    EXPECT_EQ(w.played(),
              (std::vector<std::string>{"death_zombie_1", "death_zombie_1", "death_zombie_1",
                                        "death_zombie_1", "radio_spotted_1", "heli_rotor",
                                        "radio_heli_1", "music_rest"}));
    EXPECT_TRUE(w.map->active_self());
    w.frame();
    EXPECT_TRUE(w.notice->active_self());
    // Only a few frames of the 2 s have gone, about 1.9 s remain, and the label cuts that to 1
    // instead of rounding it up.
    EXPECT_EQ(w.notice->get<UiText>()->text, "Ngày tiếp theo sẽ bắt đầu trong: 1");
    // The fixture's only drop point is 12 m from the player along z, so the line can be known in
    // advance.
    EXPECT_EQ(w.text_case->text, "Hòm tiếp tế cách bạn: 12m");
    EXPECT_EQ(w.plays("heli_rotor"), 1);

    // The countdown runs out: the next day, with a larger quota and tougher zombies.
    w.frames(100);
    EXPECT_EQ(gm.numb_wave, 1);
    EXPECT_EQ(gamemanager::wave_power, 1);
    // factor_quantity is added to the quota for each new day: 4 + 2 = 6.
    EXPECT_EQ(gm.quantity, 6);
    EXPECT_NEAR(gm.curr_time_relax, 2, 0.05f);  // reloaded; the frames before a spawn count down
    EXPECT_EQ(w.text_wave->text, "Ngày 1");
    for (SceneObject* r : old_resources) EXPECT_FALSE(exists(r));  // freed: the handles read null
    EXPECT_GT(w.count_tag("resource"), 0);                         // a fresh scatter
    w.frames(10);
    EXPECT_EQ(gm.curr_quantity, 6);
    EXPECT_FALSE(gm.is_spawn);
    EXPECT_FALSE(w.map->active_self());
    for (Normal_zombie* z : w.living_zombies()) EXPECT_EQ(z->meat, 16);
    EXPECT_EQ(w.count_tag("case"), 1);  // still waiting to be collected
}

TEST(DirectorTest, SpawnBandBoundsAreStrict) {
    struct Case {
        std::vector<float> distances;
        int zombies;
    };
    const Case cases[] = {
        {{10}, 0},  // exactly max_dis
        {{30}, 0},  // exactly over_max_dis
        {{10, 30, 5, 60}, 0},
        {{10.5f}, 3},
        {{29.5f, 30}, 3},
    };
    for (const Case& c : cases) {
        RunOptions o;
        o.spawn_distances = c.distances;
        o.quantity = 3;
        RunWorld w(o);
        w.begin();
        // A frame whose chosen point is outside the band spawns nothing. Two hundred frames leave
        // ample tries for the mixed row to fill its quota of 3, and for a wrongly accepted point
        // to show in the rows expecting none.
        w.frames(200);
        EXPECT_EQ(int(w.zombies().size()), c.zombies) << "first distance " << c.distances[0];
    }
}

TEST(DirectorTest, BossesSpawnAnywhereBeyondTheInnerBound) {
    RunOptions o;
    // 10 is exactly the inner bound and so is refused, while 500 is far past the outer bound that
    // limits ordinary zombies. Every boss must therefore come from the far point.
    o.spawn_distances = {10, 500};
    o.quantity = 1;
    // Equal minimum and maximum take the chance out of the timer.
    o.min_time_spawn_boss = o.max_time_spawn_boss = 0.5f;
    RunWorld w(o);
    w.begin();
    w.gm->curr_quantity = 1;  // one zombie out: no rest holds the boss timer
    w.frames(120);
    ASSERT_EQ(w.count_tag("boss"), 3);
    // Compared with 400, not 500, to leave room for movement. The ground ends 200 m from the
    // centre, so height says nothing here.
    for (SceneObject* b : w.s->find_with_tag("boss")) EXPECT_GT(b->position().x, 400);
}

TEST(DirectorTest, BossCapFollowsTheDay) {
    struct Case {
        int day;
        int cap;
    };
    // The cap is set to 99 before the frame, so a row expecting 99 is a day on which the director
    // leaves the cap alone. Days 0 and 1 give 3, the listed even days from 4 on give the day plus
    // one, and day 13 keeps 13.
    const Case cases[] = {{0, 3}, {1, 3},  {2, 99},  {3, 99},  {4, 5},   {5, 99}, {6, 7},
                          {8, 9}, {9, 99}, {10, 11}, {11, 99}, {12, 13}, {13, 13}};
    for (const Case& c : cases) {
        RunOptions o;
        o.spawn_distances = {};
        RunWorld w(o);
        w.begin();
        w.gm->numb_wave = c.day;
        w.gm->max_quantity_boss = 99;
        w.frame();
        EXPECT_EQ(w.gm->max_quantity_boss, c.cap) << "day " << c.day;
    }
}

TEST(DirectorTest, BossBurstRefillsTheCapThenTheTimerRestarts) {
    RunOptions o;
    // Both points lie beyond the outer bound of 30, so no ordinary zombie can appear and upset the
    // counts set by hand below.
    o.spawn_distances = {40, 50};
    o.quantity = 1;
    o.min_time_spawn_boss = o.max_time_spawn_boss = 1;
    RunWorld w(o);
    w.begin();
    gamemanager& gm = *w.gm;
    gm.curr_quantity = 1;
    gm.curr_quantity_boss = 1;  // one of three still alive
    // 45 frames are 0.9 s, short of the 1 s timer. Ten more bring it to about 1.1 s, past the
    // firing, and the burst adds only the two missing from the cap of three.
    w.frames(45);
    EXPECT_EQ(w.count_tag("boss"), 0);
    w.frames(10);
    EXPECT_EQ(w.count_tag("boss"), 2);
    EXPECT_EQ(gm.curr_quantity_boss, 3);
    EXPECT_FALSE(gm.is_spawn_boss);
    EXPECT_LT(gm.curr_time_spawn_boss, 0.2f);

    // All three alive when it fires again: no boss, and the timer restarts at once.
    double longest = 0;
    // The highest value seen shows how the timer behaves with the cap full: it climbs to just
    // under 1 and then drops. A timer held at its limit would end the loop high and fail the last
    // check.
    for (int i = 0; i < 60; ++i) {
        w.frame();
        longest = std::max(longest, gm.curr_time_spawn_boss);
    }
    EXPECT_EQ(w.count_tag("boss"), 2);
    EXPECT_GT(longest, 0.9f);
    EXPECT_LT(longest, 1.0f);
    EXPECT_LT(gm.curr_time_spawn_boss, 0.5f);
}

TEST(DirectorTest, NoBossDuringARest) {
    RunOptions o;
    o.spawn_distances = {40};
    o.quantity = 0;  // nothing to fight: the run rests from the first frame
    o.curr_time_relax = o.max_time_relax = 100;
    o.min_time_spawn_boss = o.max_time_spawn_boss = 0.1f;
    RunWorld w(o);
    w.begin();
    w.frame();
    // Taken after the first rest frame. The next 100 frames last 2 s, twenty times the boss delay,
    // so an unchanged value shows the timer is paused, neither running nor reset.
    const float held = w.gm->curr_time_spawn_boss;
    w.frames(100);
    EXPECT_TRUE(w.gm->is_relax);
    EXPECT_EQ(w.count_tag("boss"), 0);
    EXPECT_FLOAT_EQ(w.gm->curr_time_spawn_boss, held);
}

TEST(DirectorTest, MapIsRevealedOnceFewAreLeftAfterSpawning) {
    struct Case {
        int quantity;
        int alive;
        bool spawning;
        bool shown;
    };
    // The limit grows with the quota: three left out of ten reveals the map, four does not, and
    // with a quota of three even one left keeps it hidden. While spawning goes on, a low count
    // reveals nothing.
    const Case cases[] = {
        {10, 4, false, false}, {10, 3, false, true}, {10, 0, false, true},
        {10, 3, true, false},  {3, 1, false, false}, {3, 0, false, true},
    };
    for (const Case& c : cases) {
        RunOptions o;
        o.spawn_distances = {};
        // A long rest keeps the rows with nobody alive from rolling over into a new day during the
        // three frames.
        o.curr_time_relax = o.max_time_relax = 100;
        RunWorld w(o);
        w.begin();
        w.gm->quantity = c.quantity;
        w.gm->curr_quantity = c.alive;
        w.gm->is_spawn = c.spawning;
        w.engine.audio.clear_plays();
        w.frames(3);
        EXPECT_EQ(w.map->active_self(), c.shown) << c.quantity << "/" << c.alive;
        // Three frames pass but one cue is expected: the radio call belongs to the moment of the
        // reveal, not to each frame in which the map is shown.
        EXPECT_EQ(w.plays("radio_spotted_1"), c.shown ? 1 : 0) << c.quantity << "/" << c.alive;
    }
}

TEST(DirectorTest, ClockReadsWholeHoursMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // 3725 is 3600 + 120 + 5, giving 1h2m5 with no zero padding. 59.5 is cut to 59, not rounded
    // into the next minute.
    const Case cases[] = {{3725, "1h2m5"}, {3599, "0h59m59"}, {3600, "1h0m0"}, {59.5f, "0h0m59"}};
    for (const Case& c : cases) {
        RunOptions o;
        o.spawn_distances = {};
        RunWorld w(o);
        w.begin();
        // Starting half a second early and stepping half a second lands exactly on the wanted
        // time, since halves are exact in float at this size. That makes the edge at 3600
        // dependable.
        w.gm->time_play = c.seconds - 0.5f;
        w.frame(0.5f);
        EXPECT_EQ(w.text_time->text, c.text);
        EXPECT_EQ(endgame::time_h, c.text);
    }
}

TEST(DirectorTest, TrainingGroundOnlyKeepsTheClock) {
    RunOptions o;
    RunWorld w(o);
    // Set before begin, so the first frame already runs under the training rules.
    w.gm->is_training = true;
    w.gm->time_start = 1;
    w.begin();
    w.frames(100);  // 2.02 s with the first frame
    EXPECT_TRUE(w.zombies().empty());
    EXPECT_EQ(w.text_wave->text, "");
    EXPECT_EQ(w.text_score->text, "");
    EXPECT_EQ(w.text_time->text, "0h0m2");
    EXPECT_EQ(w.text_killed->text, "0");
    EXPECT_TRUE(gamemanager::is_game_start);
}

TEST(DirectorTest, ScoreClimbsToItsTargetAndTheLabelLagsOneFrame) {
    RunOptions o;
    o.spawn_distances = {};
    RunWorld w(o);
    w.begin();
    w.gm->factor_score = 4;
    w.gm->max_score = 10;
    // The label is written before the score moves. It reads 0 while the score goes to 4, then 4
    // while it goes to 8; the next step stops at the target of 10 instead of 12.
    w.frame();
    EXPECT_EQ(w.text_score->text, "0");
    w.frame();
    EXPECT_EQ(w.text_score->text, "4");
    w.frames(3);
    EXPECT_FLOAT_EQ(w.gm->curr_score, 10);
    EXPECT_EQ(w.text_score->text, "10");
}

TEST(DirectorTest, CreationResetsTheRunTalliesButTheDay) {
    endgame::kill = 5;
    endgame::meat = 6;
    endgame::dmg = 7;
    endgame::potion1 = endgame::potion2 = endgame::pill = endgame::dna = 1;
    endgame::kill_boss = 2;
    endgame::time_h = "9h9m9";
    endgame::day = 4;
    gamemanager::socre_killed = 9;
    gamemanager::wave_power = 3;
    // Built by hand, not with RunWorld, whose constructor clears the tallies and wave_power itself
    // and would hide whether the director does so.
    Engine e;
    Scene& s = e.start_empty_scene("t");
    auto& gm = s.create("GameManager").add<gamemanager>();
    gm.rate_hungry_map = 1;
    gm.curr_time_relax = 100;
    s.flush_creations();
    e.frame(0.02f);
    EXPECT_EQ(endgame::kill, 0);
    EXPECT_EQ(endgame::meat, 0);
    EXPECT_EQ(endgame::dmg, 0);
    EXPECT_EQ(endgame::potion1 + endgame::potion2 + endgame::pill + endgame::dna, 0);
    EXPECT_EQ(endgame::kill_boss, 0);
    EXPECT_EQ(endgame::day, 4);
    EXPECT_EQ(endgame::time_h, "0h0m0");
    EXPECT_EQ(gamemanager::socre_killed, 0);
    EXPECT_EQ(gamemanager::wave_power, 0);
    EXPECT_FLOAT_EQ(gamemanager::rate_hungry, 1);
}

TEST(DirectorTest, AllDeadWhileSpawningCountsAsRestWithoutCuesOrCase) {
    RunOptions o;
    o.quantity = 3;
    o.spawn_distances = std::vector<float>(20, 5.0f);
    o.spawn_distances[0] = 20;  // one point in twenty lies in the band
    o.curr_time_relax = o.max_time_relax = 50;
    RunWorld w(o);
    w.begin();
    // With one usable point in twenty the first zombie takes a varying number of frames. The bound
    // of 2000 ends the loop if none comes, and the check on the count then fails.
    for (int i = 0; i < 2000 && w.gm->curr_quantity == 0; ++i) w.frame();
    w.frame();  // the new zombie's creation
    ASSERT_GE(w.gm->curr_quantity, 1);
    ASSERT_LT(w.gm->curr_quantity, 3);
    kill_all(w);
    bool rested = false;
    for (int i = 0; i < 50 && !rested; ++i) {
        w.frame();

        // Spawning is still on, so another zombie may arrive at any moment. The loop waits for a
        // frame in which nobody is alive and the rest flag is up together.
        rested = w.gm->curr_quantity == 0 && w.gm->is_relax;
    }
    ASSERT_TRUE(rested);
    const float left = w.gm->curr_time_relax;
    w.frame();
    // The frame just run may have spawned a zombie, which ends this rest. The notice and the
    // countdown are checked only if it did not.
    if (w.gm->curr_quantity == 0) {
        EXPECT_TRUE(w.notice->active_self());
        EXPECT_LT(w.gm->curr_time_relax, left);
    }
    EXPECT_EQ(w.plays("heli_rotor"), 0);
    EXPECT_EQ(w.count_tag("case"), 0);
    EXPECT_EQ(w.text_case->text, "");
}

TEST(DirectorTest, NegativeAliveCountLeavesTheRestFlagAsItWas) {
    // Minus one is neither none left nor some left, so the flag must stay as set. Trying both
    // starting values rules out a director that simply forces one of them. The label prints the
    // count as it is, without raising it to zero.
    for (bool resting : {true, false}) {
        RunOptions o;
        o.spawn_distances = {};
        o.curr_time_relax = o.max_time_relax = 100;
        RunWorld w(o);
        w.begin();
        w.gm->is_spawn = false;
        w.gm->curr_quantity = -1;
        w.gm->is_relax = resting;
        w.frames(3);
        EXPECT_EQ(w.gm->is_relax, resting);
        EXPECT_EQ(w.text_killed->text, "-1");
    }
}

TEST(DirectorTest, ConfirmPanelOpensClosesAndMenuLeavesTheRun) {
    RunWorld w;
    w.begin();
    w.gm->click_panel_confirm();
    EXPECT_TRUE(w.panel->active_self());
    w.gm->click_exit_panel_confirm();
    EXPECT_FALSE(w.panel->active_self());
    w.gm->click_menu();
    // Only the request is read, with no frame after it, because this world is an empty scene
    // filled by code and not the real menu content.
    EXPECT_EQ(w.engine.requested_scene(), "menu_fps");
}

}  // namespace
}  // namespace zd::test
