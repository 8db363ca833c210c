// The armed police in the run's zombie pool: a police officer made over comes back with its gun
// in its hand (the gun's references to its holder point at the new life), shoots at its rate
// again, sinks from the ground up again, and pays into the wallet again.
#include <gtest/gtest.h>

#include "enemies/police_fixture.h"
#include "run/zombie_pool.h"

namespace zd::test {
namespace {

int shots(const RunWorld& w) {
    return w.plays("shot_police");
}

TEST(PolicePool, APoliceOfficerMadeOverShootsSinksAndPaysAsANewOne) {
    RunWorld w = quiet_police_run();
    w.begin();
    ZombiePool pool;
    const ObjectTemplate t = police_template(PoliceKind{});
    SceneObject* o = pool.take(*w.s, t, {0, 0.9f, 4}, Quat{});
    ASSERT_NE(o->get<PooledZombie>(), nullptr) << "the police are not pooled";
    auto* p = o->get<Police_enemy>();
    w.frames(60);
    ASSERT_GT(shots(w), 0) << "the first life never shot";
    p->takedmg(1000);
    w.frames(360);
    ASSERT_FALSE(o->active_self());
    const int kills = endgame::kill;
    const float hp = w.player->curr_hp;

    // The second life, out of range at first: it closes in, then shoots from its range.
    ASSERT_EQ(pool.take(*w.s, t, {0, 0.9f, 12}, Quat{}), o);
    auto* gun = o->find_child("gun")->get<weapon>();
    EXPECT_EQ(gun->holder, o);
    EXPECT_EQ(gun->headgun, o->find_child("gun/muzzle"));
    EXPECT_EQ(p->agent, nullptr) << "found at its late creation, as a new one's";
    w.frame();
    EXPECT_EQ(p->agent, o->get<NavAgent>());
    EXPECT_FLOAT_EQ(p->agent->base_offset, 0) << "still sunk from its first life";
    EXPECT_FLOAT_EQ(p->agent->height, 2);
    EXPECT_FALSE(p->isdie);
    EXPECT_FALSE(p->ani->get_bool("isdead"));
    const int before = shots(w);
    w.frames(300);
    EXPECT_GT(shots(w), before) << "the gun of the second life never fired";
    EXPECT_LT(w.player->curr_hp, hp);
    p->takedmg(1000);
    w.frames(2);
    EXPECT_EQ(endgame::kill, kills + 1);
}

}  // namespace
}  // namespace zd::test
