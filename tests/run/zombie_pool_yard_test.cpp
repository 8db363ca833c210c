// The yard as shipped with its zombies pooled: over the first days the director's arrivals are
// mostly zombies made over, and the same seed still gives the same run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "bot/launch_aids.h"
#include "bot/state_hash.h"
#include "content/game_content.h"
#include "platform/prefs/preference_store.h"
#include "run/gamemanager.h"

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

}  // namespace
}  // namespace zd
