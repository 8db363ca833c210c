// The bot plays the real yard for 15 minutes of game time and survives into the third day.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "bot/bot_yard_run.h"

namespace zd {
namespace {

TEST(BotYard, SurvivesFifteenMinutesAndUsesEveryAction) {
    const char* seed = std::getenv("BOT_SEED");
    const nlohmann::json r = bot_test::run_yard_with_bot(900, seed ? std::atoi(seed) : 1);
    std::printf("%s\n", r.dump().c_str());
    ASSERT_EQ(r.value("frames", 0L), 45000);
    EXPECT_GE(r.value("day", 0), 3);
    EXPECT_GT(r.value("kills", 0), 0);
    EXPECT_GT(r.value("hp", 0.0), 0.0);
    EXPECT_GT(r.value("shots", 0), 0);
    EXPECT_GT(r.value("reloads", 0), 0);
    EXPECT_GT(r.value("swaps", 0), 0);
    EXPECT_GT(r.value("grenades", 0), 0);
}

}  // namespace
}  // namespace zd
