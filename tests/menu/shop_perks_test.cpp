// The mutant panel: each perk bought once with its own resource, equipped on the next press, the
// equipped perk saved in "pick_chac" and copied for the runs; and a card's own purchase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/Mutant.h"
#include "menu/manager_money.h"
#include "menu/mutant_manager.h"
#include "platform/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "player/perk.h"
#include "progress/prefs_keys.h"

namespace zd::test {
namespace {

namespace keys = prefs_keys;

// The panel built in code with the prices of the four cards (each in its own resource) and the
// wallet, which keeps the resource mirrors in step with the store as in the menu.
class PerkShop : public ::testing::Test {
  protected:
    // The resource mirrors and number_chac are static and survive from test to test, so they start
    // from zero here. Each card then gets one price and its equip number: rage 5 and 1, revive 8
    // and 4, regen 5 and 2, invi 6 and 3.
    void SetUp() override {
        manager_money::money = manager_money::potion1 = manager_money::potion2 = 0;
        manager_money::pill = manager_money::dna = 0;
        perk::number_chac = 0;
        s = &engine.start_empty_scene("perk_shop");
        s->create("Wallet").add<manager_money>();
        SceneObject& o = s->create("PerkShop");
        m = &o.add<mutant_manager>();
        m->rage = card(o, "rage", &Mutant::potion1, 5, 1);
        m->revive = card(o, "revive", &Mutant::potion2, 8, 4);
        m->regen = card(o, "regen", &Mutant::pill, 5, 2);
        m->invi = card(o, "invi", &Mutant::dna, 6, 3);
        m->text_potion1 = text(o, "price_rage");
        m->text_potion2 = text(o, "price_revive");
        m->text_pill = text(o, "price_regen");
        m->text_dna = text(o, "price_invi");
        // The labels follow the equip numbers, not the order in which the cards are made: number n
        // has its label at index n - 1, so regen, number 2, is text_stat_buy[1] and revive, number
        // 4, is the last.
        for (const char* n : {"equip_rage", "equip_regen", "equip_invi", "equip_revive"})
            m->text_stat_buy.push_back(text(o, n));
    }
    void TearDown() override { perk::number_chac = 0; }

    // Call it once the store is set up. The first call creates the waiting objects and runs a
    // frame; in a test that loops over cases, later calls find the same objects already there, and
    // the frame brings the wallet in step with the changed store.
    void begin() {
        s->flush_creations();
        frame();
    }
    void frame() { engine.frame(0.02f); }
    PreferenceStore& store() { return engine.prefs(); }
    std::vector<std::string> equip_labels() const {
        std::vector<std::string> out;
        for (UiText* t : m->text_stat_buy) out.push_back(t->text);
        return out;
    }

    Engine engine;
    Scene* s = nullptr;
    mutant_manager* m = nullptr;

  private:
    // The pointer to member picks which of the card's four prices receives the value; the others
    // keep their defaults. The object is returned, not the Mutant, because the manager's fields
    // hold scene objects.
    SceneObject* card(SceneObject& parent, const char* name, int Mutant::*price, int value,
                      int num) {
        SceneObject& c = s->create(name, &parent);
        Mutant& mu = c.add<Mutant>();
        mu.*price = value;
        mu.num = num;
        return &c;
    }
    UiText* text(SceneObject& parent, const char* name) {
        return &s->create(name, &parent).add<UiText>();
    }
};

// One row drives the same test for each perk. The press is a plain function pointer, which a
// lambda without captures converts to, and price_label is a pointer to member, so the row can be
// built before any manager exists.
struct PerkCase {
    const char* name;
    void (*press)(mutant_manager&);
    const char* resource;
    const char* owned;
    int price;
    int equip;
    const char* log_line;
    Ref<UiText> mutant_manager::*price_label;
};

// The prices and equip numbers repeat those given to the cards in SetUp, so a change in one place
// needs the same change in the other.
const PerkCase kPerks[] = {
    {"rage", [](mutant_manager& m) { m.click_buy_rage(); }, keys::potion1, keys::mutant_rage, 5, 1,
     "chon 1", &mutant_manager::text_potion1},
    {"revive", [](mutant_manager& m) { m.click_buy_revive(); }, keys::potion2, keys::mutant_revive,
     8, 4, "chon 4", &mutant_manager::text_potion2},
    {"regen", [](mutant_manager& m) { m.click_buy_regen(); }, keys::pill, keys::mutant_regen, 5, 2,
     "chon 2", &mutant_manager::text_pill},
    {"invi", [](mutant_manager& m) { m.click_buy_invi(); }, keys::dna, keys::mutant_invi, 6, 3,
     "chon 3", &mutant_manager::text_dna},
};

// The order potion1, potion2, pill, dna matches the parameters of prices() and wallet() below, and
// the last test relies on it when it indexes this list.
const char* kResources[] = {keys::potion1, keys::potion2, keys::pill, keys::dna};

TEST_F(PerkShop, EachPerkIsBoughtWithItsResourceThenEquippedOnTheNextPress) {
    for (const PerkCase& c : kPerks) {
        SCOPED_TRACE(c.name);
        store().delete_all();
        // 20 would cover any of the four prices, so charging the wrong resource would succeed and
        // show up as a value other than 20.
        for (const char* k : kResources) store().set_int(k, 20);
        // Leaves 2 after the purchase: revive starts with 10 and pays 8. The remainder is too
        // small for a second charge, and the later check for 2 shows that equipping costs nothing.
        store().set_int(c.resource, c.price + 2);
        // The previous round ended with its perk equipped, and the static copy isn't touched by
        // clearing the store.
        perk::number_chac = 0;
        begin();
        // Cleared after begin(), so that only what the presses log or play is counted.
        engine.log.clear();
        engine.audio.clear_plays();

        c.press(*m);
        EXPECT_EQ(store().get_int(c.resource), 2);
        EXPECT_EQ(store().get_int(c.owned), 1);
        for (const char* k : kResources) {
            if (std::string(k) != c.resource) {
                EXPECT_EQ(store().get_int(k), 20) << k;
            }
        }
        EXPECT_EQ(store().get_int(keys::pick_chac), 0) << "buying does not equip";
        EXPECT_EQ(perk::number_chac, 0);
        // The store changes during the press itself, but the label is read only after a frame has
        // refreshed it.
        frame();
        EXPECT_EQ((m->*c.price_label)->text, "Đã mua");

        c.press(*m);
        EXPECT_EQ(store().get_int(keys::pick_chac), c.equip);
        EXPECT_EQ(perk::number_chac, c.equip);
        EXPECT_EQ(store().get_int(c.resource), 2) << "equipping is free";
        EXPECT_EQ(engine.log.count(c.log_line), 1);
        EXPECT_TRUE(engine.audio.plays().empty()) << "the perk shop plays no sound";
    }
}

// Every other resource is plentiful at 100 and only the perk's own is one short, so a check
// against the wrong resource would let the purchase through.
TEST_F(PerkShop, APurchaseTheResourceCannotCoverChangesNothing) {
    for (const PerkCase& c : kPerks) {
        SCOPED_TRACE(c.name);
        store().delete_all();
        for (const char* k : kResources) store().set_int(k, 100);
        store().set_int(c.resource, c.price - 1);
        // Picks a perk other than the one pressed, 2 for rage and 1 for the rest, so that
        // equipping by mistake would change the saved number.
        const int before = c.equip == 1 ? 2 : 1;
        store().set_int(keys::pick_chac, before);
        begin();
        engine.log.clear();
        engine.audio.clear_plays();
        // The scene is created only in the first round, so the static copy is set by hand to agree
        // with the saved choice in each one.
        perk::number_chac = before;

        c.press(*m);
        // The second press matters: had the first one bought the perk, this one would equip it.
        c.press(*m);
        frame();
        EXPECT_EQ(store().get_int(c.resource), c.price - 1);
        EXPECT_EQ(store().get_int(c.owned), 0);
        EXPECT_EQ(store().get_int(keys::pick_chac), before) << "an unowned perk cannot be equipped";
        EXPECT_EQ(perk::number_chac, before);
        EXPECT_EQ((m->*c.price_label)->text, "Giá:" + std::to_string(c.price));
        EXPECT_TRUE(engine.log.lines().empty());
        EXPECT_TRUE(engine.audio.plays().empty());
    }
}

// The panel accepts a resource equal to the price, 5 for 5, unlike a card's own purchase, which
// MutantCard tests below.
TEST_F(PerkShop, ExactlyThePriceBuysAndLeavesNothing) {
    store().set_int(keys::pill, 5);
    begin();
    m->click_buy_regen();
    EXPECT_EQ(store().get_int(keys::pill), 0);
    // The mirror drops to 0 with the press, before any frame runs.
    EXPECT_EQ(manager_money::pill, 0);
    frame();
    EXPECT_EQ(m->text_pill->text, "Đã mua");
    EXPECT_EQ(m->text_stat_buy[1]->text, "chưa trang bị");
    m->click_buy_regen();
    frame();
    EXPECT_EQ(m->text_stat_buy[1]->text, "Đã trang bị");
}

TEST_F(PerkShop, FirstLaunchShowsEveryPriceAndNothingEquipped) {
    begin();
    EXPECT_EQ(m->text_potion1->text, "Giá:5");
    EXPECT_EQ(m->text_potion2->text, "Giá:8");
    EXPECT_EQ(m->text_pill->text, "Giá:5");
    EXPECT_EQ(m->text_dna->text, "Giá:6");
    EXPECT_EQ(equip_labels(), std::vector<std::string>(4, "chưa trang bị"));
}

TEST_F(PerkShop, EquippingAnotherPerkMovesTheEquipLabel) {
    // Ownership is written straight to the store, so the first press on each perk equips it
    // instead of buying it.
    for (const char* k : {keys::mutant_rage, keys::mutant_revive}) store().set_int(k, 1);
    begin();
    m->click_buy_rage();
    frame();
    // The outer parentheses are needed because the macro would otherwise split its arguments at
    // the commas inside the braces.
    EXPECT_EQ(equip_labels(), (std::vector<std::string>{"Đã trang bị", "chưa trang bị",
                                                        "chưa trang bị", "chưa trang bị"}));
    m->click_buy_revive();
    frame();
    EXPECT_EQ(equip_labels(), (std::vector<std::string>{"chưa trang bị", "chưa trang bị",
                                                        "chưa trang bị", "Đã trang bị"}));
    EXPECT_EQ(perk::number_chac, 4);
}

TEST_F(PerkShop, CreationCopiesTheSavedChoiceForTheRuns) {
    store().set_int(keys::pick_chac, 3);
    // Starts from a different number than the saved 3, so the check proves that creation
    // overwrites the copy.
    perk::number_chac = 1;
    begin();
    EXPECT_EQ(perk::number_chac, 3);
    EXPECT_EQ(m->text_stat_buy[2]->text, "Đã trang bị");
}

// A card's own purchase charges all four prices and needs every resource above its price.
class MutantCard : public PerkShop {
  protected:
    // Works on the rage card from SetUp. The name hides the base class's card(), whose job is to
    // build cards.
    Mutant& card() { return *m->rage->get<Mutant>(); }
    // Replaces all four prices, including the 5 potion1 that SetUp gave this card.
    void prices(int p1, int p2, int pl, int d) {
        card().potion1 = p1;
        card().potion2 = p2;
        card().pill = pl;
        card().dna = d;
    }
    // Writes only to the store. The mirrors catch up when a frame runs, so a test calls begin() or
    // frame() between this and the press.
    void wallet(int p1, int p2, int pl, int d) {
        store().set_int(keys::potion1, p1);
        store().set_int(keys::potion2, p2);
        store().set_int(keys::pill, pl);
        store().set_int(keys::dna, d);
    }
};

// Having exactly the price isn't enough here: 3 against 3 already refuses, so the purchase needs
// strictly more.
TEST_F(MutantCard, ResourcesEqualToThePricesBuyNothing) {
    prices(3, 4, 5, 6);
    wallet(3, 4, 5, 6);
    begin();
    card().click_buy();
    EXPECT_FALSE(card().isbuy);
    EXPECT_EQ(store().get_int(keys::isbuy_rage), 0);
    EXPECT_EQ(store().get_int(keys::potion1), 3);
    EXPECT_EQ(store().get_int(keys::dna), 6);
}

TEST_F(MutantCard, ChargesAllFourThenPicksOnTheNextPress) {
    prices(3, 4, 5, 6);
    wallet(10, 10, 10, 10);
    card().num = 1;
    begin();
    card().click_buy();
    EXPECT_TRUE(card().isbuy);
    EXPECT_FALSE(card().is_pick);
    EXPECT_EQ(store().get_int(keys::isbuy_rage), 1);
    // Each price comes off its own resource: 10 - 3 = 7, 10 - 4 = 6, 10 - 5 = 5 and 10 - 6 = 4.
    EXPECT_EQ(store().get_int(keys::potion1), 7);
    EXPECT_EQ(store().get_int(keys::potion2), 6);
    EXPECT_EQ(store().get_int(keys::pill), 5);
    EXPECT_EQ(store().get_int(keys::dna), 4);
    // check_pick copies the card's number for the runs only once the card is picked. After the
    // purchase alone it leaves 0; after the second press it writes num, which is 1.
    card().check_pick();
    EXPECT_EQ(perk::number_chac, 0) << "not picked yet";

    card().click_buy();
    EXPECT_TRUE(card().is_pick);
    EXPECT_EQ(store().get_int(keys::potion1), 7) << "the second press charges nothing";
    card().check_pick();
    EXPECT_EQ(perk::number_chac, 1);
}

// Each resource must exceed its own price: one resource merely equal to it refuses the whole
// purchase, whichever it is.
TEST_F(MutantCard, OneResourceOnlyEqualToItsPriceRefusesTheWholePurchase) {
    prices(3, 4, 5, 6);
    begin();
    for (int equal = 0; equal < 4; ++equal) {
        SCOPED_TRACE(kResources[equal]);
        // Round 0 holds 3, 9, 9, 9 against prices 3, 4, 5, 6: one resource is equal and the rest
        // are above. The rounds can share one card because a refusal leaves it unbought.
        wallet(equal == 0 ? 3 : 9, equal == 1 ? 4 : 9, equal == 2 ? 5 : 9, equal == 3 ? 6 : 9);
        frame();
        card().click_buy();
        EXPECT_FALSE(card().isbuy);
        EXPECT_EQ(store().get_int(keys::isbuy_rage), 0);
        // Looks at the next resource in the list, wrapping from dna to potion1. It is never the
        // equal one, so a partial charge would show as less than 9.
        EXPECT_EQ(store().get_int(kResources[(equal + 1) % 4]), 9);
    }
}

}  // namespace
}  // namespace zd::test
