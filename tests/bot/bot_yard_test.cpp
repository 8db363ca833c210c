// The bot plays the real yard for 15 minutes of game time with seed 1, as `--bot` would.
#include <gtest/gtest.h>

#include <cstdio>

#include "bot/bot_run.h"

namespace zd {
namespace {

// One run serves every check below.
const nlohmann::json& yard_run() {
    static const nlohmann::json report = [] {
        nlohmann::json r = bot_test::run_scene_with_bot("yard", 900, 1);
        std::printf("yard with the bot: %s\n", r.dump().c_str());
        return r;
    }();
    return report;
}

TEST(BotYard, PlaysIntoTheThirdDayWithEveryAction) {
    const nlohmann::json& r = yard_run();
    RecordProperty("report", r.dump());
    ASSERT_EQ(r.value("frames", 0L), 45000) << r.dump();
    EXPECT_GE(r.value("day", 0), 3) << r.dump();
    EXPECT_GT(r.value("kills", 0), 0) << r.dump();
    EXPECT_GT(r.value("shots", 0), 0) << r.dump();
    EXPECT_GT(r.value("reloads", 0), 0) << r.dump();
    EXPECT_GT(r.value("swaps", 0), 0) << r.dump();
    EXPECT_GT(r.value("grenades", 0), 0) << r.dump();
}

// The player is still standing in the yard after the quarter hour.
TEST(BotYard, SurvivesFifteenMinutes) {
    const nlohmann::json& r = yard_run();
    EXPECT_EQ(r.value("scene", ""), "yard") << r.dump();
    EXPECT_GT(r.value("hp", 0.0), 0.0) << r.dump();
}

}  // namespace
}  // namespace zd
