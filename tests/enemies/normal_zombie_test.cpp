// The common zombie through real frames: creation by the day's strength, the chase / stand /
// wander decision, bites, dodges, heading steps, death and its rewards, the corpse, and the bars.
#include <gtest/gtest.h>

#include <cmath>

#include "run/run_fixture.h"

namespace zd::test {
namespace {

// A run with a director that spawns nothing and never ends its first rest, so the zombies a test
// places by hand are the only ones and the day stays put.
RunWorld quiet_run(bool with_director = true) {
    RunOptions o = quiet_run_options();
    o.with_director = with_director;
    return RunWorld(o);
}

// The whole degrees of the zombie's yaw, as its heading step reads them.
int yaw_of(const Normal_zombie& z) {
    // Rounding to thousandths first absorbs float error before the cut: a yaw stored as 348.99997
    // reads 349, where plain truncation would give 348.
    return trunc_to_int(std::round(z.object().euler_angles().y * 1000.0f) / 1000.0f);
}

TEST(ZombieTest, CreationScalesByTheDaysStrength) {
    struct Case {
        int wave_power;
        int meat;
    };
    // The meat column fits 15 plus 1.5 a day with the fraction dropped: day 1 gives 16.5, kept as
    // 16, and day 3 gives 19.5, kept as 19.
    const Case cases[] = {{0, 15}, {1, 16}, {3, 19}, {10, 30}};
    for (const Case& c : cases) {
        RunWorld w = quiet_run(false);
        // The day is a static, so each case sets its own value, and does so before the zombie is
        // placed because the strength is worked out at creation.
        gamemanager::wave_power = c.wave_power;
        ZombieKind kind;
        Normal_zombie& z = w.add_zombie({30, 0.9f, 0}, kind);
        w.begin();
        EXPECT_EQ(z.meat, c.meat) << "day " << c.wave_power;
        // Health, damage and speed grow linearly with the day: day 10 expects 200 health, 15
        // damage and a speed of 130.
        EXPECT_FLOAT_EQ(z.enemy_hp_max, 100.0f + 10 * c.wave_power);
        EXPECT_FLOAT_EQ(z.enemy_hp_curr, z.enemy_hp_max);
        EXPECT_FLOAT_EQ(z.dmg, 5.0f + c.wave_power);
        EXPECT_FLOAT_EQ(z.sp, 100.0f + 3 * c.wave_power);
    }
}

TEST(ZombieTest, CreationPicksItsLookAndFindsThePlayer) {
    RunWorld w = quiet_run(false);
    Normal_zombie& z = w.add_zombie({30, 0.9f, 4}, ZombieKind{});
    w.begin();
    EXPECT_EQ(z.Target, w.player_obj);
    EXPECT_EQ(z.rb, z.object().get<RigidBody>());
    EXPECT_EQ(z.col, z.object().get<Collider>());
    // The look is one of two materials, so the test accepts either instead of fixing the draw.
    const Material m = z.skin->get<SkinnedMesh>()->material;
    EXPECT_TRUE(m == z.mate[0] || m == z.mate[1]);
    // The bar hangs 2 units above the body, which was placed at a height of 0.9.
    EXPECT_NEAR(z.hp_object->position().y, 2.9f, 0.05f);
    const int run = z.ani->get_int("run_numb");
    EXPECT_GE(run, 0);
    EXPECT_LE(run, 2);
}

TEST(ZombieTest, ChasesStandsOrWandersByDistanceAndWounds) {
    struct Case {
        const char* name;
        float at;  // distance from the player along +x
        float distance_run;
        bool wounded;
        bool chases;
    };
    // The player stands at the origin. A wound overrides the chase radius, so the zombie at 40
    // comes although its radius is 10; the one at 4.5 lies just outside its radius of 4 and stays
    // put.
    const Case cases[] = {
        {"near", 8, 10, false, true},
        {"far", 20, 10, false, false},
        {"far but wounded", 40, 10, true, true},
        {"inside 5 without chasing", 4.5f, 4, false, false},
    };
    for (const Case& c : cases) {
        RunWorld w = quiet_run();
        ZombieKind kind;
        kind.distance_run = c.distance_run;
        Normal_zombie& z = w.add_zombie({c.at, 0.9f, 0}, kind);
        w.begin();
        // The hit comes after begin(), once creation has set the health it is taken from.
        if (c.wounded) z.takedmg(1);
        w.frames(25);
        EXPECT_EQ(z.isrun, c.chases) << c.name;
        EXPECT_EQ(z.ani->get_bool("isrun"), c.chases) << c.name;
        const float now = z.object().position().x;
        if (c.chases) {
            EXPECT_GT(dot(z.object().forward(), Vec3{-1, 0, 0}), 0.99f) << c.name;
            // Half a second at 2 m/s covers about a metre; asking for only half of that leaves
            // room for the start of the run.
            EXPECT_LT(now, c.at - 0.5f) << c.name;
        } else {
            EXPECT_NEAR(now, c.at, 0.05f) << c.name;  // idles or stands: no run
        }
    }
}

TEST(ZombieTest, WhileThePlayerIsDeadAChasingZombieKeepsRunningItsWay) {
    RunWorld w = quiet_run();
    ZombieKind kind;
    // A radius of 30 covers the starting distance of 20, so the chase is already on before the
    // player dies.
    kind.distance_run = 30;
    Normal_zombie& z = w.add_zombie({0, 0.9f, 20}, kind);
    w.begin();
    w.frames(10);
    ASSERT_TRUE(z.isrun);
    w.player->isdie = true;
    // From about z = 19.6 the new position lies some 27 degrees off the old heading, a dot product
    // near 0.89, so any turn after the player would fail the 0.999 check below.
    w.player_obj->set_position({10, 0.9f, 0});  // the zombie no longer turns after it
    const Vec3 heading = z.object().forward();
    const float was = z.object().position().z;
    w.frames(25);
    EXPECT_TRUE(z.isrun);
    EXPECT_GT(dot(z.object().forward(), heading), 0.999f);
    EXPECT_LT(z.object().position().z, was - 0.7f);  // 0.5 s at 2 m/s
}

TEST(ZombieTest, WanderPhaseRunsDownAtTwiceTheFrameTime) {
    RunWorld w = quiet_run();
    ZombieKind kind;
    // Equal bounds pin the drawn phase at 6 s, which at twice the frame time must end after 3 s.
    kind.min_time_walking = kind.max_time_walking = 6;
    Normal_zombie& z = w.add_zombie({20, 0.9f, 0}, kind);
    w.begin();
    float ended_at = -1;
    float last = z.time_walking;
    // The limit of 250 frames is 5 s; if no phase ends by then, ended_at stays -1 and the check
    // below fails.
    for (int i = 0; i < 250 && ended_at < 0; ++i) {
        w.frame();
        // The timer only falls within a phase, so a rise means that a new length has just been
        // drawn.
        if (z.time_walking > last) ended_at = time_since_start();
        last = z.time_walking;
    }
    EXPECT_NEAR(ended_at, 3.0f, 0.1f);
    EXPECT_GE(z.time_walking, 3.0f);
    EXPECT_LE(z.time_walking, 8.0f);
}

TEST(ZombieTest, BiteTimerKeepsItsPartialCountOutOfReach) {
    RunWorld w = quiet_run();
    ZombieKind kind;
    kind.sp = 0;  // stays where it is
    kind.dmg = 7.9f;
    // The timer needs 1.5 s in reach. The visits add 1.0 s and then 0.5 s; if the second spent
    // away counted too, the bite would come early, and if leaving reset the timer, it would come
    // late.
    kind.time_atk = 1.5f;
    kind.dis_atk = 1.5f;
    w.add_zombie({1.0f, 0.9f, 0}, kind);
    const float dt = 0.125f;  // exact in binary: the timer sums without drift
    w.frames(8, dt);          // 1.0 s in reach
    EXPECT_FLOAT_EQ(w.player->curr_hp, 100);
    // This puts the player 4 m from the zombie, well beyond the 1.5 m bite distance.
    w.player_obj->set_position({-3, 0.9f, 0});
    w.frames(8, dt);  // out of reach
    EXPECT_FLOAT_EQ(w.player->curr_hp, 100);
    w.player_obj->set_position({0, 0.9f, 0});
    w.frames(3, dt);  // 0.375 s back in reach
    EXPECT_FLOAT_EQ(w.player->curr_hp, 100);
    EXPECT_EQ(w.engine.log.count("go"), 0);
    w.frame(dt);  // 0.5 s: bitten, 7.9 deals 7
    EXPECT_FLOAT_EQ(w.player->curr_hp, 93);
    EXPECT_EQ(w.engine.log.count("go"), 1);
    EXPECT_EQ(w.zombies()[0]->ani->fired("isatk"), 1);
    EXPECT_FLOAT_EQ(w.zombies()[0]->curr_time_atk, 0);
}

TEST(ZombieTest, BiteThatMeetsNoPlayerDealsNothing) {
    RunWorld w = quiet_run();
    ZombieKind kind;
    kind.sp = 0;
    kind.time_atk = 0.1f;
    w.add_zombie({1.0f, 0.9f, 0}, kind);
    // The bite starts by distance alone, but its damage needs a player on the right layer, so the
    // animation still fires while nothing is hurt or logged.
    w.player_obj->layer = 0;  // off the bitten layer
    w.begin();
    w.frames(20);
    EXPECT_FLOAT_EQ(w.player->curr_hp, 100);
    EXPECT_EQ(w.engine.log.count("go"), 0);
    EXPECT_GT(w.zombies()[0]->ani->fired("isatk"), 0);
}

TEST(ZombieTest, DodgeStartsWhenTheChaseTimerRunsOutAndEndsAfterItsDuration) {
    RunWorld w = quiet_run();
    ZombieKind kind;
    // Equal bounds fix the wait before the dodge at 0.2 s.
    kind.min_time_step = kind.max_time_step = 0.2f;
    kind.max_time_effect_step = 0.5f;
    kind.force_step = 6000;
    // With no running speed, the sideways velocity measured below can come only from the dodge's
    // push.
    kind.sp = 0;
    Normal_zombie& z = w.add_zombie({8, 0.9f, 0}, kind);
    w.begin();
    int frames_to_dodge = 0;
    while (!z.is_step && frames_to_dodge < 50) {
        w.frame();
        ++frames_to_dodge;
    }
    ASSERT_TRUE(z.is_step);
    // The expected 0.22 s is the 0.2 s wait plus one frame.
    EXPECT_NEAR(frames_to_dodge * 0.02f, 0.22f, 0.05f);
    // The side is drawn at random, so only the sum of the two triggers is certain.
    EXPECT_EQ(z.ani->fired("isdogeright") + z.ani->fired("isdogeleft"), 1);
    // The push shows in the body's velocity only after a further frame.
    w.frame();
    const Vec3 v = z.rb->velocity();
    EXPECT_GT(std::fabs(v.z), 0.5f);  // pushed sideways (the zombie faces -x)
    // With the frame above this makes 0.62 s: past the 0.5 s dodge, but too soon for another 0.2 s
    // wait to run out, so the trigger count must still be 1.
    w.frames(30);
    EXPECT_FALSE(z.is_step);
    EXPECT_FALSE(z.is_effect_step);
    EXPECT_EQ(z.ani->fired("isdogeright") + z.ani->fired("isdogeleft"), 1);
}

TEST(ZombieTest, HeadingStepsOneDegreeByNumericDifference) {
    RunWorld w = quiet_run();
    ZombieKind kind;
    // No chase radius and no walking speed leave turning as the zombie's only movement.
    kind.distance_run = 0;
    kind.sp_walking = 0;
    Normal_zombie& z = w.add_zombie({20, 0.9f, 0}, kind);
    z.object().set_euler_angles({0, 350, 0});
    z.first_circle = 2;
    // The target is set by hand. From 350 to 10 is 20 degrees across zero, but the numeric
    // difference is negative, so the yaw counts down through 340 degrees instead.
    z.ran = 10;
    w.begin();
    // begin() already includes the first heading step, from 350 to 349.
    EXPECT_EQ(yaw_of(z), 349);
    for (int expected = 348; expected >= 10; --expected) {
        w.frame();
        ASSERT_EQ(yaw_of(z), expected);
    }
    // Further frames show that the heading rests at its target instead of stepping past it.
    w.frames(5);
    EXPECT_EQ(yaw_of(z), 10);
}

TEST(ZombieTest, DeathGivesItsRewardsOnceAndTheCorpseStillCountsDamage) {
    struct Case {
        std::vector<int> hits;
    };
    const Case cases[] = {{{15, 15}}, {{10}}};  // 10 to -20 in one frame; exactly 0
    for (const Case& c : cases) {
        RunWorld w = quiet_run();
        ZombieKind kind;
        kind.enemy_hp_max = 10;
        Normal_zombie& z = w.add_zombie({20, 0.9f, 0}, kind);
        w.begin();
        // The count is set to 1 by hand so that the death's single decrement shows as 0.
        w.gm->curr_quantity = 1;
        int total = 0;
        for (int h : c.hits) {
            z.takedmg(h);
            // The total keeps overkill: two hits of 15 count as 30 damage although only 10 health
            // was there to lose.
            total += h;
        }
        w.frame();
        EXPECT_TRUE(z.isdie);
        // Health that went to -20 is brought back to exactly 0 when the death is handled.
        EXPECT_FLOAT_EQ(z.enemy_hp_curr, 0);
        EXPECT_EQ(w.gm->curr_quantity, 0);
        EXPECT_EQ(endgame::kill, 1);
        EXPECT_EQ(endgame::meat, 15);
        EXPECT_EQ(endgame::dmg, total);
        EXPECT_EQ(gamemanager::socre_killed, 1);
        EXPECT_FLOAT_EQ(w.gm->max_score, 15);
        EXPECT_FLOAT_EQ(w.player->curr_hurry, 115);  // no cap on meat
        EXPECT_EQ(w.plays("death_zombie_1"), 1);
        EXPECT_TRUE(z.ani->get_bool("isdie"));
        EXPECT_FALSE(z.hp_object->active_self());

        // A hit on the corpse adds to the damage total, but must not run the death again: kills,
        // quantity and the death sound stay as they were.
        z.takedmg(5);
        w.frames(10);
        EXPECT_EQ(endgame::dmg, total + 5);
        EXPECT_EQ(endgame::kill, 1);
        EXPECT_EQ(w.gm->curr_quantity, 0);
        EXPECT_EQ(w.plays("death_zombie_1"), 1);
        EXPECT_TRUE(z.col->is_trigger());
        EXPECT_FLOAT_EQ(z.col->height(), 0.1f);
        EXPECT_FLOAT_EQ(z.sp, 0);
        EXPECT_FALSE(z.ani->get_bool("isrun"));
    }
}

TEST(ZombieTest, CorpseIsRemovedSevenSecondsAfterDeath) {
    RunWorld w = quiet_run();
    Normal_zombie& z = w.add_zombie({20, 0.9f, 0}, ZombieKind{});
    // The reference is taken while the zombie lives; after removal z would dangle, so the last
    // checks go through body alone.
    const Ref<SceneObject> body = &z.object();  // reads null once the corpse is freed
    const float dt = 0.125f;
    w.begin();
    z.takedmg(1000);
    w.frame(dt);  // the frame of death
    ASSERT_TRUE(z.isdie);
    for (int i = 0; i < 55; ++i) {  // 6.875 s, hit now and then
        // Hits on the corpse must not restart its seven-second countdown.
        if (i % 10 == 0) z.takedmg(1);
        w.frame(dt);
    }
    EXPECT_TRUE(exists(body));
    // Two more frames bring the time since death to 7.125 s, just past the limit.
    w.frames(2, dt);
    EXPECT_FALSE(exists(body));
}

TEST(ZombieTest, HealthBarShowsOnceWoundedNearThePlayer) {
    RunWorld w = quiet_run();
    ZombieKind kind;
    // A wounded zombie chases from any distance, so it is the zero speed that holds these two at 6
    // and 20 once they are hit.
    kind.sp = 0;
    kind.distance_run = 0;
    Normal_zombie& near = w.add_zombie({6, 0.9f, 0}, kind);
    Normal_zombie& far = w.add_zombie({0, 0.9f, 20}, kind);
    w.begin();
    w.frames(3);
    EXPECT_FALSE(near.hp_object->active_self());  // full health: no bar, even close by
    near.takedmg(40);
    far.takedmg(40);
    w.frames(3);
    EXPECT_TRUE(near.hp_object->active_self());
    EXPECT_FALSE(far.hp_object->active_self());  // wounded but 8 m or more away
    // 40 damage leaves 60 of 100, and the same 0.6 appears as the green part of the bar's colour.
    EXPECT_FLOAT_EQ(near.img_hpbar->fill_amount, 0.6f);
    EXPECT_EQ(near.img_hpbar->color, (Color{1, 0.6f, 1, 1}));
}

TEST(ZombieTest, TrailingBarStepsAtMostEveryTenthOfASecondAndSnaps) {
    RunWorld w = quiet_run();
    ZombieKind kind;
    kind.sp = 0;
    // At 50 a second, a 0.02 s frame moves the bar by 1, so falling from 100 to 50 takes about 50
    // steps.
    kind.speed_missing_hp_bar = 50;
    kind.missing_hp_time = 100;
    Normal_zombie& z = w.add_zombie({20, 0.9f, 0}, kind);
    w.begin();
    z.takedmg(50);
    float last_value = z.missing_hp_time;
    float last_step = -1;
    int steps = 0;
    // The exact comparison with 50 can end the loop because the bar snaps onto the health value;
    // 500 frames, 10 s, is ample for some 50 steps.
    for (int i = 0; i < 500 && z.missing_hp_time != 50; ++i) {
        w.frame();
        if (z.missing_hp_time != last_value) {
            const float now = time_since_start();
            // The last step is left out because the snap may make it shorter than 1.
            if (z.missing_hp_time != 50) {
                EXPECT_NEAR(last_value - z.missing_hp_time, 1.0f, 1e-3f);
            }
            if (last_step >= 0) {
                EXPECT_GT(now - last_step, 0.1f);
            }
            last_step = now;
            last_value = z.missing_hp_time;
            ++steps;
        }
    }
    EXPECT_EQ(z.missing_hp_time, 50);
    // One step fewer than 50 is allowed, since the snap can swallow the last one.
    EXPECT_GE(steps, 49);
    // One more frame lets the image take up the final value, 50 of 100.
    w.frame();
    EXPECT_FLOAT_EQ(z.image_missing_hp_bar->fill_amount, 0.5f);
}

}  // namespace
}  // namespace zd::test
