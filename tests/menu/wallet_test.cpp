// The wallet in the menu (money saved from the mirror each frame, resources reloaded from the
// store each frame, labels showing the store) and the run's resource display.
#include <gtest/gtest.h>

#include <string>

#include "menu/menu_fixture.h"
#include "progress/prefs_keys.h"

namespace zd::test {
namespace {

namespace keys = prefs_keys;

MenuOptions wallet_only() {
    MenuOptions o;
    o.with_settings = false;
    o.with_wallet = true;
    return o;
}

TEST(WalletTest, CreationLoadsTheStoredCountsAndShowsThem) {
    MenuWorld w(wallet_only());
    w.store().set_int(keys::money, 250);
    w.store().set_int(keys::potion1, 1);
    w.store().set_int(keys::potion2, 2);
    w.store().set_int(keys::pill, 3);
    w.store().set_int(keys::dna, 4);
    w.begin();
    EXPECT_EQ(manager_money::money, 250);
    EXPECT_EQ(manager_money::potion1, 1);
    EXPECT_EQ(manager_money::potion2, 2);
    EXPECT_EQ(manager_money::pill, 3);
    EXPECT_EQ(manager_money::dna, 4);
    EXPECT_EQ(w.text_money->text, "250");
    EXPECT_EQ(w.text_potion1->text, "1");
    EXPECT_EQ(w.text_potion2->text, "2");
    EXPECT_EQ(w.text_pill->text, "3");
    EXPECT_EQ(w.text_dna->text, "4");
}

TEST(WalletTest, MoneyMirrorIsSavedAndResourceMirrorsAreReloadedEachFrame) {
    MenuWorld w(wallet_only());
    w.store().set_int(keys::potion1, 7);
    w.begin();
    EXPECT_EQ(w.text_money->text, "0");
    EXPECT_TRUE(w.store().has_key(keys::money));  // first frame writes it

    // Money changed in the mirror alone reaches the store and the label in the next frame.
    manager_money::money = 777;
    // A resource changed in the mirror alone is undone; the label shows the store all along.
    manager_money::potion1 = 99;
    manager_money::dna = 5;
    // A resource written to the store by another behaviour comes into the mirror.
    w.store().set_int(keys::pill, 12);
    w.engine.frame(0.02f);
    EXPECT_EQ(w.store().get_int(keys::money), 777);
    EXPECT_EQ(w.text_money->text, "777");
    EXPECT_EQ(manager_money::potion1, 7);
    EXPECT_EQ(w.text_potion1->text, "7");
    EXPECT_EQ(manager_money::dna, 0);
    EXPECT_EQ(w.text_dna->text, "0");
    EXPECT_FALSE(w.store().has_key(keys::dna));
    EXPECT_EQ(manager_money::pill, 12);
    EXPECT_EQ(w.text_pill->text, "12");
}

TEST(WalletTest, SaveOperationsWriteTheirOwnKeyOnly) {
    struct Case {
        int* field;
        void (*save)();
        const char* key;
    };
    const Case cases[] = {{&manager_money::money, manager_money::save_money, keys::money},
                          {&manager_money::potion1, manager_money::save_potion1, keys::potion1},
                          {&manager_money::potion2, manager_money::save_potion2, keys::potion2},
                          {&manager_money::pill, manager_money::save_pill, keys::pill},
                          {&manager_money::dna, manager_money::save_dna, keys::dna}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        MenuWorld w(wallet_only());
        int value = 10;
        for (const Case& each : cases) *each.field = ++value;
        c.save();
        EXPECT_EQ(w.store().get_int(c.key), *c.field);
        for (const Case& other : cases) {
            if (&other != &c) {
                EXPECT_FALSE(w.store().has_key(other.key)) << other.key;
            }
        }
    }
}

TEST(WalletTest, AfterDeletingAllProgressTheMenuShowsZero) {
    MenuOptions o;
    o.with_wallet = true;
    MenuWorld w(o);
    w.store().set_int(keys::money, 900);
    w.store().set_int(keys::potion2, 4);
    w.begin();
    w.type(kGiftCode);
    w.setting->click_checked();
    w.engine.frame(0.02f);
    EXPECT_EQ(w.text_money->text, "100900");
    EXPECT_EQ(w.text_potion2->text, "14");

    w.type("ypafmwfaez");
    w.setting->click_delete();
    w.engine.frame(0.02f);  // no main menu here: the scene stays and the wallet runs on
    for (UiText* t : {w.text_money, w.text_potion1, w.text_potion2, w.text_pill, w.text_dna})
        EXPECT_EQ(t->text, "0");
    EXPECT_EQ(manager_money::money, 0);
    EXPECT_EQ(w.store().get_int(keys::money), 0);
    EXPECT_EQ(manager_money::potion2, 0);
}

TEST(WalletTest, RunDisplayShowsTheRunTalliesNotTheStore) {
    MenuOptions o;
    o.with_settings = false;
    MenuWorld w(o);
    SceneObject& d = w.s->create("resources");
    resource_manager& r = d.add<resource_manager>();
    UiText* labels[4];
    const char* names[] = {"potion1", "potion2", "pill", "dna"};
    for (int i = 0; i < 4; ++i) labels[i] = &w.s->create(names[i], &d).add<UiText>();
    r.text_potion1 = labels[0];
    r.text_potion2 = labels[1];
    r.text_pill = labels[2];
    r.text_dna = labels[3];
    w.store().set_int(keys::potion1, 50);
    w.begin();
    for (UiText* t : labels) EXPECT_EQ(t->text, "0");

    endgame::potion1 = 3;
    endgame::dna = 12;
    w.engine.frame(0.02f);
    EXPECT_EQ(labels[0]->text, "3");
    EXPECT_EQ(labels[1]->text, "0");
    EXPECT_EQ(labels[2]->text, "0");
    EXPECT_EQ(labels[3]->text, "12");
    endgame::reset();
}

}  // namespace
}  // namespace zd::test
