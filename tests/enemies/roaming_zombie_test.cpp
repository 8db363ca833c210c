// The roaming zombie through real frames: it runs for good once any "enemy"-tagged object (its
// own body included) is within its radius, never hunts or bites the player, shows its bar by the
// distance of that search, and dies for nothing.
#include <gtest/gtest.h>

#include "enemies/police_fixture.h"

namespace zd::test {
namespace {

PoliceKind roaming(const char* tag) {
    PoliceKind k;
    k.tag = tag;
    k.distance_run = 10;
    return k;
}

TEST(RoamingZombie, RunsOnceAnyEnemyIsWithinItsRadius) {
    struct Case {
        const char* name;
        const char* own_tag;
        float other_at;  // a bare "enemy"-tagged object along +x, or none when negative
        bool runs;
    };
    const Case cases[] = {
        {"tagged itself", "enemy", -1, true},
        {"untagged, zombie near", "Untagged", 5, true},
        {"untagged, zombie far", "Untagged", 20, false},
        {"untagged, alone", "Untagged", -1, false},
    };
    for (const Case& c : cases) {
        RunWorld w = quiet_police_run();
        Enemy& e = add_roaming(w, {0, 0.9f, 30}, roaming(c.own_tag));
        if (c.other_at >= 0) add_marker(w, "enemy", {c.other_at, 0.9f, 30});
        w.begin();
        EXPECT_EQ(e.isrun, c.runs) << c.name;                  // from the first frame
        EXPECT_EQ(e.ani->get_bool("isrun"), false) << c.name;  // "isrun" follows a frame later
        w.frames(50);
        EXPECT_EQ(e.isrun, c.runs) << c.name;
        EXPECT_EQ(e.ani->get_bool("isrun"), c.runs) << c.name;
        const float moved = e.object().position().z - 30;
        const float expected = c.runs ? 1.96f : 0.0f;  // 49 steps along +z at 2 m/s
        EXPECT_NEAR(moved, expected, 0.1f) << c.name;
    }
}

TEST(RoamingZombie, KeepsRunningOnceTheOtherZombieHasGone) {
    RunWorld w = quiet_police_run();
    Enemy& e = add_roaming(w, {0, 0.9f, 30}, roaming("Untagged"));
    SceneObject& other = add_marker(w, "enemy", {3, 0.9f, 30});
    w.begin();
    ASSERT_TRUE(e.isrun);
    w.s->destroy(&other);
    w.frames(50);
    EXPECT_TRUE(e.isrun);
    EXPECT_GT(e.object().position().z, 31.5f);
}

TEST(RoamingZombie, NeverTurnsTowardOrHurtsThePlayer) {
    RunWorld w = quiet_police_run();
    Enemy& e = add_roaming(w, {0, 0.9f, 0.8f}, roaming("enemy"));
    e.object().set_euler_angles({0, 90, 0});  // faces +x, the player is behind it to the -z
    w.begin();
    w.frames(100);
    EXPECT_FLOAT_EQ(w.player->curr_hp, 100);
    EXPECT_GT(dot(e.object().forward(), Vec3{1, 0, 0}), 0.999f);
    EXPECT_EQ(w.engine.log.count("go"), 0);
}

TEST(RoamingZombie, BarShowsByTheDistanceOfTheSearchNotOfThePlayer) {
    struct Case {
        const char* name;
        const char* own_tag;
        float player_at;  // along +z from the zombie
        float other_at;   // along +x, negative for none
        bool shown;
    };
    const Case cases[] = {
        {"itself found: shown with the player far", "enemy", 40, -1, true},
        {"zombie far, player close", "Untagged", 2, 20, false},
        {"zombie close, player far", "Untagged", 40, 5, true},
    };
    for (const Case& c : cases) {
        RunWorld w = quiet_police_run();
        Enemy& e = add_roaming(w, {0, 0.9f, 0}, roaming(c.own_tag));
        w.player_obj->set_position({0, 0.9f, c.player_at});
        if (c.other_at >= 0) add_marker(w, "enemy", {c.other_at, 0.9f, 0});
        w.begin();
        EXPECT_EQ(e.hp_object->active_self(), c.shown) << c.name;
    }
}

TEST(RoamingZombie, RoarsWithTheScreamsAtItsRandomInterval) {
    RunWorld w = quiet_police_run();
    PoliceKind k = roaming("enemy");
    k.min_scream = k.max_scream = 0.5f;
    add_roaming(w, {0, 0.9f, 30}, k);
    w.begin();
    w.frames(109);  // 2.2 s
    EXPECT_EQ(w.plays("scream_1"), 4);
}

TEST(RoamingZombie, WalkingPhaseLogsEveryFrameAndMovesOneFrameLate) {
    RunWorld w = quiet_police_run();
    PoliceKind k = roaming("Untagged");
    k.sp_walking = 50;  // 1 m/s
    Enemy& e = add_roaming(w, {0, 0.9f, 30}, k);
    e.walk_or_indle = 10;
    w.begin();
    EXPECT_TRUE(e.iswalk);
    EXPECT_EQ(w.engine.log.count("chay"), 1);
    EXPECT_NEAR(e.rb->velocity().z, 0, 1e-4f);  // the walk comes after this frame's decision
    w.frame();
    EXPECT_NEAR(e.rb->velocity().z, 1, 1e-4f);
    w.frames(48);
    EXPECT_EQ(w.engine.log.count("chay"), 50);
    EXPECT_TRUE(e.ani->get_bool("iswalk"));
    EXPECT_GT(e.object().position().z - 30, 0.8f);
}

TEST(RoamingZombie, DeathGivesNothingAndTheCorpseSinksAndGoes) {
    RunWorld w = quiet_police_run();
    Enemy& e = add_roaming(w, {0, 0.9f, 30}, roaming("enemy"));
    w.begin();
    w.gm->curr_quantity = 4;
    e.takedmg(70);
    e.takedmg(70);
    w.frame();  // death is noticed
    const float died = time_since_start();
    w.frame();                                  // the corpse's first frame
    const Ref<SceneObject> body = &e.object();  // reads null once the corpse is freed
    EXPECT_TRUE(e.isdie);
    EXPECT_TRUE(e.is_give_meat);
    EXPECT_FLOAT_EQ(e.enemy_hp_curr, 0);
    EXPECT_EQ(endgame::kill, 0);
    EXPECT_EQ(endgame::meat, 0);
    EXPECT_EQ(endgame::dmg, 140);
    EXPECT_EQ(gamemanager::socre_killed, 0);
    EXPECT_EQ(w.gm->curr_quantity, 4);
    EXPECT_FLOAT_EQ(w.player->curr_hurry, 100);
    EXPECT_FALSE(e.hp_object->active_self());
    EXPECT_TRUE(e.ani->get_bool("isdead"));
    EXPECT_TRUE(e.col->is_trigger());
    EXPECT_FLOAT_EQ(e.agent->height, 0.1f);
    w.frames(100);
    EXPECT_LT(e.agent->base_offset, -0.75f);
    EXPECT_FALSE(e.ani->get_bool("isrun"));
    while (time_since_start() < died + 6.9f) w.frame();
    EXPECT_TRUE(exists(body));
    w.frames(6);
    EXPECT_FALSE(exists(body));
}

}  // namespace
}  // namespace zd::test
