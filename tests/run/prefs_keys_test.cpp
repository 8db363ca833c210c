// Saved-progress keys built at run time: plain decimal numbers, no leading zeros.
#include "progress/prefs_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zd {
namespace {

TEST(RunPrefsKeysTest, BuiltKeysUsePlainDecimalNumbers) {
    namespace k = prefs_keys;
    EXPECT_EQ(k::is_gun_buy(3, 3), "is_gun_buy3-3");
    // The hyphen keeps pairs apart: without it, 12 and 2 would give the same key as 1 and 22.
    EXPECT_EQ(k::is_gun_buy(12, 2), "is_gun_buy12-2");
    EXPECT_EQ(k::is_gun_select(7), "is_gun_select7");
    // Built and named forms must agree, or one value would be saved under two keys.
    EXPECT_EQ(k::slot(2), k::slot2);
    EXPECT_EQ(k::slot(3), k::slot3);
    EXPECT_EQ(k::is_skill_buy(4), "is_skill_buy4");
    EXPECT_EQ(k::isbuy(10), "isbuy10");
    EXPECT_EQ(k::isbuy(0), k::isbuy0);
}

TEST(RunPrefsKeysTest, FixedKeysAreDistinctAndOnlySettingsAndPriceAreFloats) {
    std::set<std::string> names, floats;
    for (const prefs_keys::Key& key : prefs_keys::fixed_keys) {
        // insert() reports false for a name already in the set, so a duplicate fails and is
        // printed.
        EXPECT_TRUE(names.insert(std::string(key.name)).second) << key.name;
        if (key.type == prefs_keys::KeyType::Float) floats.insert(std::string(key.name));
    }
    // Adding or removing a fixed key means changing this count.
    EXPECT_EQ(names.size(), 30u);
    EXPECT_EQ(floats,
              (std::set<std::string>{"rate_price", "sensi", "s_master", "s_music", "s_sfx"}));
}

}  // namespace
}  // namespace zd
