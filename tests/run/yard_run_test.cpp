// The yard as shipped, run headless with the auto-turret: days go by and the player lives.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "bot/launch_aids.h"
#include "content/game_content.h"
#include "enemies/Normal_zombie.h"
#include "platform/prefs/preference_store.h"
#include "player/Player.h"
#include "run/gamemanager.h"
#include "run/spawn_re.h"

namespace zd {
namespace {

TEST(RunYardTest, AutoTurretRunGetsThroughDaysAndThePlayerLives) {
    Engine e(make_memory_store(), 1);
    GameSetup setup;
    setup.auto_turret = true;
    register_game_content(e, setup);
    ASSERT_TRUE(e.load_scene_now("yard"));
    // These are ASSERTs, so a yard lacking the director, the spawner or the player ends the test
    // here, before the long loop below.
    ASSERT_NE(e.scene()->find_behaviour<gamemanager>(), nullptr);
    ASSERT_NE(e.scene()->find_behaviour<spawn_re>(), nullptr);
    ASSERT_NE(e.scene()->find_behaviour<Player>(), nullptr);
    // 300 * 50 = 15000 frames of 0.02 s make 300 s of game time, stepped directly rather than
    // waited for.
    for (int i = 0; i < 300 * 50; ++i) e.frame(0.02f);
    nlohmann::json report;
    add_run_report(e, report);
    // The default given to value() fails its own check, so a key left out of the report counts as
    // a failure and not as a pass. The dump puts the whole report into the failure message.
    EXPECT_GE(report.value("day", 0), 3) << report.dump();
    EXPECT_GT(report.value("kills", 0), 0) << report.dump();
    EXPECT_GT(report.value("meat", 0), 0) << report.dump();
    EXPECT_GT(report.value("dmg", 0), 0) << report.dump();
    EXPECT_GT(report.value("hp", 0.0), 0.0) << report.dump();
    EXPECT_TRUE(report.contains("hunger")) << report.dump();
}

}  // namespace
}  // namespace zd
