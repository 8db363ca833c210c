// The armed police through real frames: creation, closing in and shooting by distance, the gun's
// rate and its bullets, death with its rewards and the wallet, the sinking corpse.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/Policetest.h"
#include "enemies/police_fixture.h"
#include "menu/manager_money.h"

namespace zd::test {
namespace {

int shots(const RunWorld& w) {
    return w.plays("shot_police");
}

TEST(PoliceEnemy, CreationKeepsTheTemplatesHealthOnEveryDay) {
    for (int day : {0, 4}) {
        RunWorld w = quiet_police_run();
        gamemanager::wave_power = day;
        Police_enemy& p = add_police(w, {30, 0.9f, 0});
        w.begin();
        EXPECT_FLOAT_EQ(p.enemy_hp_max, 100) << "day " << day;
        EXPECT_FLOAT_EQ(p.enemy_hp_curr, 100);
        EXPECT_FLOAT_EQ(p.missing_hp_time, 100);  // the trailing bar starts level
        EXPECT_EQ(p.meat, 20);
        EXPECT_FLOAT_EQ(p.sp, 100);
        EXPECT_EQ(p.Target, w.player_obj);
        EXPECT_EQ(p.rb, p.object().get<RigidBody>());
        EXPECT_EQ(p.ani, p.object().get<AnimationController>());
        EXPECT_EQ(p.agent, p.object().get<NavAgent>());
        EXPECT_NEAR(p.hp_object->position().y, 2.9f, 0.05f);
        const Material m = p.skin->get<SkinnedMesh>()->material;
        EXPECT_TRUE(m == p.mate[0] || m == p.mate[1]);
    }
}

TEST(PoliceEnemy, FirstDecisionClosesInOrShootsByDistance) {
    struct Case {
        const char* name;
        float at;  // along +z from the player
        bool isrun;
        bool isatk;
    };
    const Case cases[] = {
        {"beyond the chase radius", 20, false, false},
        {"inside the chase radius", 10, true, false},
        {"exactly at the shooting range", 6, true, false},
        {"just inside the shooting range", 5.9f, false, true},
    };
    for (const Case& c : cases) {
        RunWorld w = quiet_police_run();
        Police_enemy& p = add_police(w, {0, 0.9f, c.at});
        w.begin();
        EXPECT_EQ(p.isrun, c.isrun) << c.name;
        EXPECT_EQ(p.isatk, c.isatk) << c.name;
        EXPECT_FALSE(p.iswalk) << c.name;
        if (c.isrun || c.isatk) {
            EXPECT_GT(dot(p.object().forward(), Vec3{0, 0, -1}), 0.999f) << c.name;
        }
    }
}

TEST(PoliceEnemy, ClosesInAtRunSpeedThenStandsAndShoots) {
    RunWorld w = quiet_police_run();
    Police_enemy& p = add_police(w, {0, 0.9f, 12});
    w.begin();
    w.frames(25);  // half a second at 2 m/s
    EXPECT_TRUE(p.isrun);
    EXPECT_TRUE(p.ani->get_bool("isrun"));
    EXPECT_NEAR(p.object().position().z, 11.0f, 0.1f);
    EXPECT_EQ(shots(w), 0);
    w.frames(200);
    EXPECT_TRUE(p.isatk);
    EXPECT_FALSE(p.isrun);
    EXPECT_FALSE(p.ani->get_bool("isrun"));
    const float z = p.object().position().z;
    EXPECT_LT(z, 6.0f);
    EXPECT_GT(z, 5.8f);  // stopped one frame after reaching the range
    w.frames(25);
    EXPECT_NEAR(p.object().position().z, z, 0.01f);
    EXPECT_GT(shots(w), 0);
}

TEST(PoliceEnemy, GunFiresAtItsRateAndEachBulletHurtsThePlayer) {
    RunWorld w = quiet_police_run();
    add_police(w, {0, 0.9f, 4});
    w.begin();
    std::vector<float> at;
    for (int i = 0; i < 110; ++i) {
        const int before = shots(w);
        w.frame();
        if (shots(w) > before) at.push_back(time_since_start());
        ASSERT_LE(w.count_tag("flash"), 1);  // each flash goes after half a second
    }
    ASSERT_EQ(at.size(), 4u);  // 2.2 s at more than 0.5 s apart
    for (size_t i = 1; i < at.size(); ++i) {
        EXPECT_GT(at[i] - at[i - 1], 0.5f);
        EXPECT_LT(at[i] - at[i - 1], 0.55f);
    }
    w.frames(5);  // the last bullet lands
    EXPECT_EQ(w.engine.log.count("HIT"), 4);
    EXPECT_FLOAT_EQ(w.player->curr_hp, 100 - 4 * 7);
}

TEST(PoliceEnemy, BulletEndsAtItsFirstContactAndOnlyThePlayerIsHurt) {
    struct Case {
        const char* name;
        const char* in_the_way;  // a solid box between the police and the player, or none
        bool hurt;
    };
    const Case cases[] = {{"clear line", nullptr, true},
                          {"wall", "object", false},
                          {"another zombie", "enemy", false}};
    for (const Case& c : cases) {
        RunWorld w = quiet_police_run();
        add_police(w, {0, 0.9f, 5});
        if (c.in_the_way) {
            SceneObject& box = w.s->create("box");
            box.tag = c.in_the_way;
            box.set_position({0, 1, 2.5f});
            Collider::add_box(box, {3, 2, 0.3f});
        }
        w.begin();
        w.frames(35);  // one shot at 0.52 s, landing within a few frames
        EXPECT_EQ(shots(w), 1) << c.name;
        EXPECT_FLOAT_EQ(w.player->curr_hp, c.hurt ? 93 : 100) << c.name;
        EXPECT_EQ(w.engine.log.count("HIT"), c.hurt ? 1 : 0) << c.name;
        // Ended: back at rest in its pool.
        for (bullet* b : w.s->find_behaviours<bullet>())
            EXPECT_FALSE(b->object().active_in_hierarchy()) << c.name;
    }
}

TEST(PoliceEnemy, StopsShootingAtOnceWhenThePlayerLeavesTheChaseRadius) {
    RunWorld w = quiet_police_run();
    Police_enemy& p = add_police(w, {0, 0.9f, 4});
    w.begin();
    w.frames(30);
    ASSERT_TRUE(p.isatk);
    w.player_obj->set_position({0, 0.9f, -20});
    w.frame();
    EXPECT_FALSE(p.isatk);
    EXPECT_FALSE(p.isrun);
    const int fired = shots(w);
    w.frames(100);
    EXPECT_EQ(shots(w), fired);
}

TEST(PoliceEnemy, DeadPlayerIsNotChased) {
    RunWorld w = quiet_police_run();
    Police_enemy& p = add_police(w, {0, 0.9f, 4});
    w.player->isdie = true;
    w.begin();
    w.frames(40);
    EXPECT_FALSE(p.isatk);
    EXPECT_EQ(shots(w), 0);
}

TEST(PoliceEnemy, DeathPaysOnceIntoTheStoredWallet) {
    struct Case {
        const char* name;
        int mirror;  // the wallet as the run found it: a run started in a map never loaded it
    };
    const Case cases[] = {{"wallet loaded by the menu", 500}, {"wallet never loaded", 0}};
    for (const Case& c : cases) {
        RunWorld w = quiet_police_run();
        prefs().set_int("money", 500);
        manager_money::money = c.mirror;
        Police_enemy& p = add_police(w, {0, 0.9f, 30});
        w.begin();
        w.gm->curr_quantity = 3;
        const float score = w.gm->max_score;
        p.takedmg(60);
        p.takedmg(60);  // two hits in one frame: 100 to -20
        w.frame();
        EXPECT_TRUE(p.isdie) << c.name;
        EXPECT_FLOAT_EQ(p.enemy_hp_curr, 0);
        EXPECT_EQ(manager_money::money, 520) << c.name;
        EXPECT_EQ(prefs().get_int("money"), 520) << c.name;
        EXPECT_FLOAT_EQ(w.player->curr_hurry, 120);
        EXPECT_EQ(endgame::meat, 20);
        EXPECT_EQ(endgame::kill, 1);
        EXPECT_EQ(gamemanager::socre_killed, 1);
        EXPECT_EQ(w.gm->curr_quantity, 2);
        EXPECT_FLOAT_EQ(w.gm->max_score, score);  // no score
        EXPECT_FALSE(p.hp_object->active_self());

        p.takedmg(5);  // the corpse still counts damage
        w.frames(20);
        EXPECT_EQ(manager_money::money, 520) << c.name;
        EXPECT_EQ(endgame::kill, 1);
        EXPECT_EQ(w.gm->curr_quantity, 2);
        EXPECT_EQ(endgame::dmg, 125);
        manager_money::money = 0;
    }
}

// The run loads the wallet mirror once, as it starts; a kill adds to the mirror as it stands.
TEST(PoliceEnemy, DeathAddsToTheWalletMirrorAsItStands) {
    RunWorld w = quiet_police_run();
    prefs().set_int("money", 500);
    manager_money::money = 0;
    Police_enemy& p = add_police(w, {0, 0.9f, 30});
    w.begin();
    EXPECT_EQ(manager_money::money, 500);  // loaded as the run started
    manager_money::money = 700;            // the mirror moves away from the store
    p.takedmg(200);
    w.frame();
    ASSERT_TRUE(p.isdie);
    EXPECT_EQ(manager_money::money, 720);
    EXPECT_EQ(prefs().get_int("money"), 720);
    manager_money::money = 0;
}

TEST(PoliceEnemy, CorpseSinksAndGoesSevenSecondsAfterDeath) {
    RunWorld w = quiet_police_run();
    Police_enemy& p = add_police(w, {0, 0.9f, 30});
    w.begin();
    p.takedmg(100);
    w.frame();  // death is noticed
    const float died = time_since_start();
    EXPECT_FALSE(p.ani->get_bool("isdead"));
    w.frame();                                  // the corpse's first frame
    const Ref<SceneObject> body = &p.object();  // reads null once the corpse is freed
    EXPECT_TRUE(p.ani->get_bool("isdead"));
    EXPECT_TRUE(p.col->is_trigger());
    EXPECT_FLOAT_EQ(p.col->height(), 0.1f);
    EXPECT_FLOAT_EQ(p.agent->height, 0.1f);
    EXPECT_NEAR(p.agent->base_offset, -0.01f, 1e-5f);
    EXPECT_FLOAT_EQ(p.sp, 0);
    w.frames(100);
    EXPECT_LT(p.agent->base_offset, -0.75f);  // 0.01 a frame, until below -0.75
    EXPECT_GT(p.agent->base_offset, -0.765f);
    while (time_since_start() < died + 6.9f) w.frame();
    EXPECT_TRUE(exists(body));
    w.frames(6);
    EXPECT_FALSE(exists(body));
}

TEST(PoliceEnemy, KilledWhileShootingStopsFiring) {
    RunWorld w = quiet_police_run();
    Police_enemy& p = add_police(w, {0, 0.9f, 4});
    w.begin();
    w.frames(30);
    ASSERT_TRUE(p.isatk);
    ASSERT_GE(shots(w), 1);
    p.takedmg(100);
    w.frame();
    ASSERT_TRUE(p.isdie);
    EXPECT_FALSE(p.isatk);
    const int at_death = shots(w);
    w.frames(150);  // 3 s of a corpse lying in range of the player
    EXPECT_EQ(shots(w), at_death);
    // Even with its flag raised again, a dead holder's gun stays silent.
    p.isatk = true;
    w.frames(50);
    EXPECT_EQ(shots(w), at_death);
}

TEST(PoliceEnemy, HeadingIntervalCountsInWholeSecondsAndDrawsPastTheFullInterval) {
    struct Case {
        float interval;
        int headings;  // after 4 s
        float counted_below;
    };
    // 1.5 s: counting stops just past 1 s and no heading is ever drawn; 2 s: one draw after 2 s.
    const Case cases[] = {{1.5f, 0, 1.05f}, {2.0f, 1, 2.05f}};
    for (const Case& c : cases) {
        RunWorld w = quiet_police_run();
        PoliceKind k;
        k.min_time_turing = k.max_time_turing = c.interval;
        k.min_y_turn = 10.7f;
        k.max_y_turn = 12.9f;
        Police_enemy& p = add_police(w, {0, 0.9f, 40}, k);
        w.begin();
        w.frames(200);
        EXPECT_EQ(p.first_circle, c.headings) << c.interval;
        EXPECT_LT(p.time_turning, c.counted_below) << c.interval;
        if (c.headings > 0) {
            EXPECT_TRUE(p.ran == 10 || p.ran == 11) << p.ran;  // whole degrees 10..11
        }
    }
}

TEST(PoliceBench, PlacesTheGunAtTheFirePoseAndLogsEachFrame) {
    Engine e;
    Scene& s = e.start_empty_scene("bench");
    SceneObject& gun = s.create("gun");
    SceneObject& fire = s.create("fire_pose");
    fire.set_position({1, 2, 3});
    SceneObject& rest = s.create("rest_pose");
    rest.set_position({-1, 1, 0});
    SceneObject& o = s.create("bench");
    auto& anim = o.add<AnimationController>();
    auto& t = o.add<Policetest>();
    t.gun = &gun;
    t.posfire = &fire;
    t.pos_nonfire = &rest;
    s.flush_creations();
    e.frame(0.02f);
    EXPECT_EQ(t.ani, &anim);
    EXPECT_NEAR(distance(gun.position(), {1, 2, 3}), 0, 1e-5f);
    for (int i = 0; i < 9; ++i) e.frame(0.02f);
    EXPECT_EQ(e.log.count("thats it"), 10);
    t.setpos();
    EXPECT_NEAR(distance(gun.position(), {-1, 1, 0}), 0, 1e-5f);
}

}  // namespace
}  // namespace zd::test
