/*
 * Sells four perks and equips one of them, with the same two routines serving all four through a
 * constant offer each. A button passes its offer to buy_or_equip, where the first successful press
 * buys and a later one equips. Every frame the price labels and the equipped marks are rewritten
 * from the store, so a press needs no refresh of its own. The store holds ownership and the pick,
 * perk::number_chac mirrors the pick, and the wallet's class-wide counts pay.
 */
#include "menu/mutant_manager.h"

#include <string>

#include "menu/Mutant.h"
#include "menu/manager_money.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/perk.h"
#include "progress/prefs_keys.h"
#include "progress/stored_ranges.h"
#include "run/saturating.h"

namespace zd {

namespace keys = prefs_keys;

// One perk for sale: its card, the card's price in the perk's resource, the wallet's count of
// that resource, the key that marks it owned and its perk number.
struct MutantOffer {
    // A pointer to member, so one constant offer works with whichever panel instance handles the
    // press.
    Ref<SceneObject> mutant_manager::*card;
    int Mutant::*price;
    int* resource;
    // Must save the same count that resource points to, or the charge would not reach the store.
    void (*save_resource)();
    const char* owned_key;
    // Also fixes the perk's status text: number n is shown by entry n - 1 of text_stat_buy.
    int equip;
    const char* log_line;
};

namespace {

using Offer = MutantOffer;

const Offer kRage{&mutant_manager::rage,
                  &Mutant::potion1,
                  &manager_money::potion1,
                  &manager_money::save_potion1,
                  keys::mutant_rage,
                  1,
                  "chon 1"};
// Second among the offers but perk number 4, so its status is the last of the four texts.
const Offer kRevive{&mutant_manager::revive,
                    &Mutant::potion2,
                    &manager_money::potion2,
                    &manager_money::save_potion2,
                    keys::mutant_revive,
                    4,
                    "chon 4"};
const Offer kRegen{&mutant_manager::regen,
                   &Mutant::pill,
                   &manager_money::pill,
                   &manager_money::save_pill,
                   keys::mutant_regen,
                   2,
                   "chon 2"};
const Offer kInvi{&mutant_manager::invi,
                  &Mutant::dna,
                  &manager_money::dna,
                  &manager_money::save_dna,
                  keys::mutant_invi,
                  3,
                  "chon 3"};

}  // namespace

void mutant_manager::fields(FieldVisitor& v) {
    v.field("rage", rage);
    v.field("revive", revive);
    v.field("regen", regen);
    v.field("invi", invi);
    v.field("text_potion1", text_potion1);
    v.field("text_potion2", text_potion2);
    v.field("text_pill", text_pill);
    v.field("text_dna", text_dna);
    v.field("text_stat_buy", text_stat_buy);
}

void mutant_manager::methods(MethodVisitor& v) {
    v.method("click_buy_rage", [this] { click_buy_rage(); });
    v.method("click_buy_revive", [this] { click_buy_revive(); });
    v.method("click_buy_regen", [this] { click_buy_regen(); });
    v.method("click_buy_invi", [this] { click_buy_invi(); });
}

void mutant_manager::start() {
    perk::number_chac = prefs_keys::read_progress(prefs(), keys::pick_chac);
}

void mutant_manager::update() {
    set_price();
}

void mutant_manager::click_buy_rage() {
    buy_or_equip(kRage);
}
void mutant_manager::click_buy_revive() {
    buy_or_equip(kRevive);
}
void mutant_manager::click_buy_regen() {
    buy_or_equip(kRegen);
}
void mutant_manager::click_buy_invi() {
    buy_or_equip(kInvi);
}

// An owned perk is equipped; otherwise it is bought when the wallet covers its price. Buying does
// not equip, and nothing is played either way.
void mutant_manager::buy_or_equip(const MutantOffer& o) {
    if (prefs_keys::read_progress(prefs(), o.owned_key) != 0) {
        prefs().set_int(keys::pick_chac, o.equip);
        // Read back through the same call as in start, so the mirror holds what the next load
        // would give.
        perk::number_chac = prefs_keys::read_progress(prefs(), keys::pick_chac);
        debug_log(o.log_line);
        return;
    }
    SceneObject* card = this->*o.card;
    Mutant* m = exists(card) ? card->get<Mutant>() : nullptr;
    // Without a card there is no price, so nothing is charged or marked.
    if (!m) return;
    const int price = m->*o.price;
    // The exact price is enough: a count of 5 buys at price 5 and leaves 0.
    if (*o.resource < price) return;
    // Groups the charge and the owned mark, so an interruption cannot keep one without the other;
    // it stays open until the function returns.
    PreferenceGroup purchase(prefs());
    // Widened before the minus sign, so negating cannot overflow an int. The count is lowered
    // before the save that follows.
    add_to(*o.resource, -int64_t{price});
    o.save_resource();
    prefs().set_int(o.owned_key, 1);
}

void mutant_manager::show_price(const MutantOffer& o, UiText* label_to) {
    if (!label_to) return;
    if (prefs_keys::read_progress(prefs(), o.owned_key) != 0) {
        label_to->text = "Đã mua";
        return;
    }
    SceneObject* card = this->*o.card;
    // With no card to read, the label keeps its earlier text.
    if (Mutant* m = exists(card) ? card->get<Mutant>() : nullptr)
        label_to->text = "Giá:" + label(m->*o.price);
}

void mutant_manager::set_price() {
    show_price(kRage, text_potion1);
    show_price(kRevive, text_potion2);
    show_price(kRegen, text_pill);
    show_price(kInvi, text_dna);
    const int picked = prefs_keys::read_progress(prefs(), keys::pick_chac);
    // Stops at the shorter of four and the list's size. A pick of 2 marks entry 1, regeneration,
    // as equipped and the others as not; a pick of 0 marks none.
    for (int i = 0; i < 4 && i < static_cast<int>(text_stat_buy.size()); ++i)
        if (UiText* t = text_stat_buy[static_cast<size_t>(i)])
            t->text = picked == i + 1 ? "Đã trang bị" : "chưa trang bị";
}

}  // namespace zd
