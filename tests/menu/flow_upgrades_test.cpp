// The upgrade panel: five bonuses sharing one price that grows with every purchase.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menu/Music_manager.h"
#include "menu/manager_money.h"
#include "menu/up_stat_manager.h"
#include "platform/engine.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/ui.h"

namespace zd::test {
namespace {

// Builds an engine with an empty scene that holds just the panel, its labels and a sound object,
// then runs one frame so the labels are filled before a test reads them. The purse is the static
// manager_money::money, which outlives the engine, so the constructor sets it and the destructor
// puts it back to 0.
struct UpgradePanel {
    UpgradePanel(int base_price, int money,
                 const std::function<void(PreferenceStore&)>& saved = {}) {
        s = &engine.start_empty_scene("upgrades_test");
        // Runs before the panel exists, because the levels are read from the store when the panel
        // is created; a level stored later would not be picked up by that load.
        if (saved) saved(engine.prefs());
        SceneObject& sound = s->create("Sound");
        AudioSource& src = sound.add<AudioSource>();
        src.spatial = false;
        Music_manager& music = sound.add<Music_manager>();
        music.source = &src;
        music.clip_select = AudioClip{"select"};
        SceneObject& o = s->create("upgrades");
        u = &o.add<up_stat_manager>();
        u->price = base_price;
        u->text_curr_dmg = &s->create("dmg", &o).add<UiText>();
        u->text_curr_sp = &s->create("sp", &o).add<UiText>();
        u->text_curr_hp = &s->create("hp", &o).add<UiText>();
        u->text_curr_stamina = &s->create("stamina", &o).add<UiText>();
        u->text_curr_hungry = &s->create("hungry", &o).add<UiText>();
        for (const char* n : {"cost_a", "cost_b"})
            u->text_cost.push_back(&s->create(n, &o).add<UiText>());
        // The money is assigned after the pending creations have run, so nothing done at creation
        // can replace the amount the test asked for.
        s->flush_creations();
        manager_money::money = money;
        engine.frame(0.02f);
    }
    ~UpgradePanel() { manager_money::money = 0; }
    // Counts plays of the clip handed to Music_manager, which serves as the sign of an accepted
    // purchase: two after two purchases, none after a refusal.
    int selects() const { return engine.audio.count_plays("select"); }
    // The label as last drawn, which can lag behind current_price(); run a frame before reading it
    // after a change.
    std::string cost() const { return u->text_cost[0]->text; }

    Engine engine;
    Scene* s = nullptr;
    up_stat_manager* u = nullptr;
};

TEST(UpgradeFlow, FirstLaunchShowsZeroBonusesAndTheBasePrice) {
    UpgradePanel w(100, 0);
    // With no stored factor the price is the base alone: 100 + 0 * 100 = 100.
    ASSERT_FALSE(w.engine.prefs().has_key("rate_price"));
    EXPECT_EQ(w.u->current_price(), 100);
    EXPECT_EQ(w.u->text_cost[0]->text, "Giá:100");
    EXPECT_EQ(w.u->text_cost[1]->text, "Giá:100");
    EXPECT_EQ(w.u->text_curr_dmg->text, "sát thương đạn cộng thêm hiện tại:0%");
    // The captions, not the field names, tell what a bonus does: text_curr_hp is healing from
    // medical boxes, text_curr_hungry is grenade damage and text_curr_sp is ammunition from boxes.
    EXPECT_EQ(w.u->text_curr_hp->text, "Hồi phục của hòm y tế cộng thêm hiện tại:0%");
    EXPECT_EQ(w.u->text_curr_stamina->text, "Năng lượng cộng thêm khi nhặt pin hiện tại:0%");
    EXPECT_EQ(w.u->text_curr_hungry->text, "sát thương lựu đạn cộng thêm hiện tại:0%");
    EXPECT_EQ(w.u->text_curr_sp->text, "Lượng đạn khi nhặt hòm cộng thêm hiện tại:0%");
}

// One button of the panel, held as pointers to members so that a single loop can click it and read
// its label on a fresh panel.
struct StepCase {
    void (up_stat_manager::*click)();
    const char* key;
    int step;
    Ref<UiText> up_stat_manager::*text;
    const char* caption;
};

// Each of the five buttons: its key and step, its label, and that it pays and saves.
TEST(UpgradeFlow, EachUpgradeRaisesItsOwnLevelByItsStep) {
    // The pairing is not guessable from the names: click_up_hurry raises "dmg_genade" and shows in
    // text_curr_hungry, click_up_sp raises "ammo_box". The keys must keep this exact spelling to
    // match what is stored.
    const StepCase cases[] = {
        {&up_stat_manager::click_up_dmg, "dmg_bullet", 5, &up_stat_manager::text_curr_dmg,
         "sát thương đạn cộng thêm hiện tại:"},
        {&up_stat_manager::click_up_hp, "hp_box", 10, &up_stat_manager::text_curr_hp,
         "Hồi phục của hòm y tế cộng thêm hiện tại:"},
        {&up_stat_manager::click_up_stamina, "power_battery", 5,
         &up_stat_manager::text_curr_stamina, "Năng lượng cộng thêm khi nhặt pin hiện tại:"},
        {&up_stat_manager::click_up_hurry, "dmg_genade", 10, &up_stat_manager::text_curr_hungry,
         "sát thương lựu đạn cộng thêm hiện tại:"},
        {&up_stat_manager::click_up_sp, "ammo_box", 10, &up_stat_manager::text_curr_sp,
         "Lượng đạn khi nhặt hòm cộng thêm hiện tại:"},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.key);
        // A new panel for each case, so the price starts at 100 again and no earlier purchase
        // counts.
        UpgradePanel w(100, 1000);
        (w.u->*c.click)();
        (w.u->*c.click)();
        w.engine.frame(0.02f);
        PreferenceStore& st = w.engine.prefs();
        EXPECT_EQ(st.get_int(c.key), 2 * c.step);
        EXPECT_EQ((w.u->*c.text)->text, c.caption + std::to_string(2 * c.step) + "%");
        // The first purchase costs 100 at factor 0, the second 150 at factor 0.5, leaving 750. The
        // factor is then 1.0, hence the price of 200 below.
        EXPECT_EQ(manager_money::money, 1000 - 100 - 150);
        EXPECT_EQ(st.get_int("money"), 750);
        EXPECT_FLOAT_EQ(st.get_float("rate_price"), 1.0f);
        EXPECT_EQ(w.selects(), 2);
        EXPECT_EQ(w.cost(), "Giá:200");
    }
}

// A base price and what the successive purchases must cost, where purchase k (from 0) costs base *
// (1 + k / 2) cut to a whole number.
struct PriceCase {
    int base;
    std::vector<int> prices;  // of the purchases, in order
};

// One price shared by all five, half the base more after every purchase, truncated.
TEST(UpgradeFlow, TheSharedPriceGrowsByHalfTheBaseWhicheverIsBought) {
    // The cut is made on each price and never carried on: base 75 gives 112.5, so 112, and then a
    // full 150, where adding a truncated half of 37 each time would give 149. Base 1 shows prices
    // that repeat.
    const PriceCase cases[] = {
        {100, {100, 150, 200, 250, 300}},
        {75, {75, 112, 150, 187, 225}},
        {1, {1, 1, 2, 2, 3}},
    };
    // Each bonus is bought once, so the price can only follow the list if all five share one
    // factor. A price list may not be longer than this array.
    void (up_stat_manager::*order[])() = {
        &up_stat_manager::click_up_dmg, &up_stat_manager::click_up_hp,
        &up_stat_manager::click_up_stamina, &up_stat_manager::click_up_hurry,
        &up_stat_manager::click_up_sp};
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.base);
        UpgradePanel w(c.base, 100000);
        int money = 100000;
        for (std::size_t k = 0; k < c.prices.size(); ++k) {
            // The label is compared before the click, and the frame at the end of the round
            // redraws it for the next one.
            EXPECT_EQ(w.cost(), "Giá:" + std::to_string(c.prices[k])) << k;
            (w.u->*order[k])();
            money -= c.prices[k];
            EXPECT_EQ(manager_money::money, money) << k;
            w.engine.frame(0.02f);
        }
        // Five purchases add 0.5 each, whatever the base.
        EXPECT_FLOAT_EQ(w.engine.prefs().get_float("rate_price"), 2.5f);
    }
}

TEST(UpgradeFlow, ShortMoneyRefusesSilentlyAndExactMoneyIsEnough) {
    // 149 is one short of the price, 100 + 0.5 * 100 = 150.
    UpgradePanel w(100, 149, [](PreferenceStore& st) {
        st.set_float("rate_price", 0.5f);
    });  // one purchase already made: the price is 150
    EXPECT_EQ(w.cost(), "Giá:150");
    w.u->click_up_dmg();
    EXPECT_EQ(manager_money::money, 149);
    // A refusal must leave the store untouched: no level, no money and no change of the factor.
    EXPECT_FALSE(w.engine.prefs().has_key("dmg_bullet"));
    EXPECT_FALSE(w.engine.prefs().has_key("money"));
    EXPECT_FLOAT_EQ(w.engine.prefs().get_float("rate_price"), 0.5f);
    EXPECT_EQ(w.selects(), 0);

    // Exactly the price, so the check has to accept equality and may leave the purse at 0.
    manager_money::money = 150;
    w.u->click_up_dmg();
    EXPECT_EQ(manager_money::money, 0);
    EXPECT_EQ(w.engine.prefs().get_int("money"), 0);
    EXPECT_EQ(w.engine.prefs().get_int("dmg_bullet"), 5);
    EXPECT_EQ(w.selects(), 1);
}

// The stored factor is the one that counts: it is read back after every frame's labels.
TEST(UpgradeFlow, TheStoredFactorWinsAfterTheFrame) {
    UpgradePanel w(100, 0);
    // Written behind the panel's back, while the panel still holds factor 0 in memory.
    w.engine.prefs().set_float("rate_price", 2.0f);
    w.engine.frame(0.02f);  // labels first, then the factor is reloaded
    // This frame drew the label from the old factor and only then reloaded it, so label and price
    // disagree for one frame: 100 shown, 100 + 2 * 100 = 300 charged.
    EXPECT_EQ(w.cost(), "Giá:100");
    EXPECT_EQ(w.u->current_price(), 300);
    w.engine.frame(0.02f);
    EXPECT_EQ(w.cost(), "Giá:300");
}

// Levels are loaded at creation; the labels show what the store holds.
TEST(UpgradeFlow, StoredLevelsAreLoadedAndTheNextPurchaseBuildsOnThem) {
    UpgradePanel w(100, 500, [](PreferenceStore& st) {
        st.set_int("hp_box", 30);
        st.set_float("rate_price", 3.0f);
    });
    EXPECT_EQ(w.u->hp_box, 30);
    EXPECT_EQ(w.u->text_curr_hp->text, "Hồi phục của hòm y tế cộng thêm hiện tại:30%");
    // Factor 3.0 gives 100 + 3 * 100 = 400, so the purchase below leaves 100 of the 500 and lifts
    // the level from 30 to 40.
    EXPECT_EQ(w.cost(), "Giá:400");
    w.u->click_up_hp();
    EXPECT_EQ(w.engine.prefs().get_int("hp_box"), 40);
    EXPECT_EQ(manager_money::money, 100);
}

}  // namespace
}  // namespace zd::test
