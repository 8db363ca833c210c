// The bot plays the town at night, the map a player meets first, with three seeds: a player who
// shoots, reloads, swaps and throws as the bot does lives into the third day in most runs.
#include <gtest/gtest.h>

#include <cstdio>

#include "bot/bot_run.h"

namespace zd {
namespace {

TEST(BotTown, ReachesTheThirdDayInTwoOfThreeSeeds) {
    int reached = 0;
    for (uint64_t seed : {1, 2, 3}) {
        const nlohmann::json r = bot_test::run_scene_with_bot("Maingameplay", 600, seed);
        std::printf("town with the bot, seed %llu: %s\n", static_cast<unsigned long long>(seed),
                    r.dump().c_str());
        ASSERT_GT(r.value("frames", 0L), 0) << "seed " << seed << ": the town did not load";
        EXPECT_GT(r.value("kills", 0), 0) << "seed " << seed << ": " << r.dump();
        if (r.value("day", 0) >= 3) ++reached;
    }
    EXPECT_GE(reached, 2);
}

}  // namespace
}  // namespace zd
