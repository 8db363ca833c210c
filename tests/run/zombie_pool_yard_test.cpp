// The maps as shipped with their zombies pooled: every template a director sends is one the pool
// can make over, over the yard's first days the arrivals are mostly zombies made over, and the
// same seed still gives the same run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "bot/launch_aids.h"
#include "bot/state_hash.h"
#include "content/game_content.h"
#include "platform/prefs/preference_store.h"
#include "run/gamemanager.h"
#include "run/zombie_pool.h"

namespace zd {
namespace {

struct YardRun {
    std::string hash;
    int kills = 0;
    int made_over = 0;
};

YardRun run_yard(uint64_t seed, int seconds) {
    Engine e(make_memory_store(), seed);
    GameSetup setup;
    setup.auto_turret = true;
    register_game_content(e, setup);
    EXPECT_TRUE(e.load_scene_now("yard"));
    for (int i = 0; i < seconds * 50; ++i) e.frame(0.02f);
    YardRun r;
    r.hash = state_hash_text(e.scene());
    nlohmann::json report;
    add_run_report(e, report);
    r.kills = report.value("kills", 0);
    if (gamemanager* gm = e.scene()->find_behaviour<gamemanager>())
        r.made_over = gm->zombies.made_over();
    return r;
}

TEST(ZombiePoolYard, TheSameSeedGivesTheSameRunWithZombiesMadeOver) {
    const YardRun a = run_yard(1, 240), b = run_yard(1, 240);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.kills, b.kills);
    EXPECT_EQ(a.made_over, b.made_over);
    EXPECT_GT(a.kills, 20) << "too few deaths to say anything";
    EXPECT_GT(a.made_over * 2, a.kills) << "most arrivals after the first day should be made over";
}

// A content change that puts on a zombie something the pool cannot put back (a particle effect,
// a new behaviour that is not Renewable) would quietly end its pooling: each map's templates are
// checked here.
TEST(ZombiePoolYard, EveryMapsZombiesArePooled) {
    for (const char* map : {"yard", "Maingameplay", "map_island", "training"}) {
        Engine e(make_memory_store(), 1);
        register_game_content(e, GameSetup{});
        ASSERT_TRUE(e.load_scene_now(map)) << map;
        gamemanager* gm = e.scene()->find_behaviour<gamemanager>();
        ASSERT_NE(gm, nullptr) << map;
        ASSERT_FALSE(gm->enemy.empty()) << map;
        for (const ObjectTemplate& t : gm->enemy) {
            SceneObject* o = gm->zombies.take(*e.scene(), t, {500, 0, 500}, Quat{});
            ASSERT_NE(o, nullptr) << map << " " << t.name;
            EXPECT_NE(o->get<PooledZombie>(), nullptr) << map << ": " << t.name << " is not pooled";
        }
    }
}

}  // namespace
}  // namespace zd
