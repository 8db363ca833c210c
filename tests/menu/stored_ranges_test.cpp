// Saved integers read back out of their range (a hand-edited or damaged store): each is reported
// once with the store, the key and the value, and the game goes on with the nearest value of the
// range (for the equipped perk: none), leaving the stored value alone.
#include "progress/stored_ranges.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "menu/menu_fixture.h"
#include "platform/log.h"
#include "platform/prefs/preference_store.h"
#include "progress/prefs_keys.h"

namespace zd::test {
namespace {

namespace keys = prefs_keys;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(StoredRanges, ValuesOutsideTheirRangeReadAsTheNearestEndWithOneMessage) {
    struct Case {
        std::string key;
        int32_t stored;
        int32_t read;  // == stored when the value is in range
    };
    const Case cases[] = {
        {keys::money, -1, 0},
        {keys::money, kMin, 0},
        {keys::money, kMax, kMax},
        {keys::potion1, -5, 0},
        {keys::potion2, -5, 0},
        {keys::pill, -5, 0},
        {keys::dna, -5, 0},
        {keys::total_kill, -3, 0},
        {keys::boss_kill, -3, 0},
        {keys::maxday, -3, 0},
        {keys::dmg_bullet, -40, 0},
        {keys::hp_box, -40, 0},
        {keys::power_battery, -40, 0},
        {keys::dmg_genade, -40, 0},
        {keys::ammo_box, kMin, 0},
        {keys::dmg_bullet, kMax, kMax},  // huge but a level: the sums are taken in 64 bits
        {keys::mutant_rage, 2, 1},
        {keys::mutant_revive, -1, 0},
        {keys::mutant_regen, kMax, 1},
        {keys::mutant_invi, 1, 1},
        {keys::pick_chac, 5, 0},  // names no perk: none, not the revive
        {keys::pick_chac, -1, 0},
        {keys::pick_chac, 4, 4},
        {keys::skill, 8, 8},  // names no skill: the skills take it as none
        {keys::slot1, 3, 0},
        {keys::slot2, -1, 0},
        {keys::slot3, -7, 0},
        {keys::slot3, 40, 40},  // checked against the loadout's list where the gun is made
        {keys::giftcode_count, 2, 1},
        {keys::giftcode_count, -1, 0},
        {keys::is_gun_buy(3, 3), 2, 1},
        {keys::is_gun_select(12), -1, 0},
        {keys::is_skill_buy(4), 9, 1},
        {keys::isbuy(12), kMax, 1},
        {keys::isbuy(0), -1, 0},
        {keys::slot(3), -2, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<PreferenceStore> s = make_memory_store();
        std::vector<std::string> errors;
        capture_errors(&errors);
        s->set_int(c.key, c.stored);
        EXPECT_EQ(keys::read_progress(*s, c.key), c.read) << c.key << " = " << c.stored;
        EXPECT_EQ(keys::read_progress(*s, c.key), c.read) << c.key << " = " << c.stored;
        capture_errors(nullptr);
        EXPECT_EQ(s->get_int(c.key), c.stored) << c.key << ": the stored value is left alone";
        if (c.read == c.stored) {
            EXPECT_TRUE(errors.empty()) << c.key << " = " << c.stored;
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << c.key << " = " << c.stored;
        EXPECT_NE(errors[0].find("'" + c.key + "'"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(" is " + std::to_string(c.stored) + ","), std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find("memory"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("using " + std::to_string(c.read)), std::string::npos)
            << errors[0];
    }
}

TEST(StoredRanges, AbsentKeysReadZeroAndKeysOutsideTheTableReadAsStored) {
    std::unique_ptr<PreferenceStore> s = make_memory_store();
    std::vector<std::string> errors;
    capture_errors(&errors);
    EXPECT_EQ(keys::read_progress(*s, keys::money), 0);
    EXPECT_EQ(keys::read_progress(*s, keys::skill), 0);
    s->set_int("touch_controls_always", -9);
    EXPECT_EQ(keys::read_progress(*s, "touch_controls_always"), -9);
    // A built key is recognised only in its exact form.
    s->set_int("isbuy12x", kMin);
    EXPECT_EQ(keys::read_progress(*s, "isbuy12x"), kMin);
    capture_errors(nullptr);
    EXPECT_TRUE(errors.empty());
}

// The wallet: a negative money reads as 0 and is saved as 0 by the wallet's own save of the next
// frame; a negative resource shows and mirrors as 0 while the store keeps what it holds, since
// the wallet never writes resources.
TEST(StoredRanges, WalletGoesOnWithZeroForNegativeCounts) {
    MenuOptions o;
    o.with_settings = false;
    o.with_wallet = true;
    MenuWorld w(o);
    std::vector<std::string> errors;
    capture_errors(&errors);
    w.store().set_int(keys::money, -500);
    w.store().set_int(keys::potion1, -3);
    w.begin();
    w.engine.frame(0.02f);
    w.engine.frame(0.02f);
    capture_errors(nullptr);
    EXPECT_EQ(manager_money::money, 0);
    EXPECT_EQ(w.text_money->text, "0");
    EXPECT_EQ(w.store().get_int(keys::money), 0);
    EXPECT_EQ(manager_money::potion1, 0);
    EXPECT_EQ(w.text_potion1->text, "0");
    EXPECT_EQ(w.store().get_int(keys::potion1), -3);
    // Once per key and value, though the wallet reads them every frame.
    int money_reports = 0, potion_reports = 0;
    for (const std::string& e : errors) {
        if (e.find("'money'") != std::string::npos && e.find("-500") != std::string::npos)
            ++money_reports;
        if (e.find("'potion1'") != std::string::npos) ++potion_reports;
    }
    EXPECT_EQ(money_reports, 1);
    EXPECT_EQ(potion_reports, 1);
}

}  // namespace
}  // namespace zd::test
