// The auto-turret test aid: a volley a second at the living zombies within 15 m of the player.
#include "bot/auto_turret.h"

#include <gtest/gtest.h>

#include "bot/launch_aids.h"
#include "run/run_fixture.h"

namespace zd::test {
namespace {

TEST(RunAutoTurretTest, HitsLivingZombiesInRangeOnceASecond) {
    RunOptions o;
    o.with_director = false;
    o.with_spawner = false;
    RunWorld w(o);
    install_auto_turret(w.engine);
    ZombieKind kind;
    kind.enemy_hp_max = 2000;
    kind.sp = 0;
    kind.distance_run = 0;
    Normal_zombie& near = w.add_zombie({0, 0.9f, 14.5f}, kind);
    Normal_zombie& far = w.add_zombie({0, 0.9f, 15.5f}, kind);
    ZombieKind frail = kind;
    frail.enemy_hp_max = 1;
    Normal_zombie& corpse = w.add_zombie({0, 0.9f, 3}, frail);
    const float dt = 0.125f;
    w.frame(dt);
    corpse.takedmg(1);
    w.frames(6, dt);  // 0.875 s
    ASSERT_TRUE(corpse.isdie);
    EXPECT_FLOAT_EQ(near.enemy_hp_curr, 2000);
    w.frame(dt);  // 1 s: the first volley
    EXPECT_FLOAT_EQ(near.enemy_hp_curr, 1500);
    EXPECT_FLOAT_EQ(far.enemy_hp_curr, 2000);
    EXPECT_EQ(endgame::dmg, 1 + 500);  // the corpse is left alone
    w.frames(8, dt);
    EXPECT_FLOAT_EQ(near.enemy_hp_curr, 1000);
}

TEST(RunAutoTurretTest, StaysOutUnlessAsked) {
    RunOptions o;
    o.with_director = false;
    o.with_spawner = false;
    RunWorld w(o);
    install_launch_aids(w.engine, GameSetup{});
    w.frame();
    EXPECT_EQ(w.s->find_behaviour<auto_turret>(), nullptr);
}

}  // namespace
}  // namespace zd::test
