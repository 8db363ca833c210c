/*
 * The first successful click_buy() pays for the card, a later one marks it picked, and
 * check_pick() then copies its number into the static perk::number_chac. Balances are statics of
 * manager_money, changed in memory first and saved afterwards.
 */
#include "menu/Mutant.h"

#include "menu/manager_money.h"
#include "platform/scene/fields.h"
#include "platform/services.h"
#include "player/perk.h"
#include "progress/prefs_keys.h"

namespace zd {

namespace keys = prefs_keys;

void Mutant::fields(FieldVisitor& v) {
    v.field("potion1", potion1);
    v.field("potion2", potion2);
    v.field("pill", pill);
    v.field("dna", dna);
    v.field("isbuy", isbuy);
    v.field("num", num);
    v.field("is_pick", is_pick);
}

void Mutant::methods(MethodVisitor& v) {
    v.method("click_buy", [this] { click_buy(); });
    v.method("check_pick", [this] { check_pick(); });
}

void Mutant::click_buy() {
    if (isbuy) {
        is_pick = true;
        return;
    }
    // All four balances are checked before any is charged, so a refusal costs nothing. The
    // comparison is strict: at a price of 5, a balance of 5 is refused and 6 leaves 1.
    if (!(manager_money::potion1 > potion1 && manager_money::potion2 > potion2 &&
          manager_money::pill > pill && manager_money::dna > dna))
        return;
    manager_money::potion1 -= potion1;
    manager_money::potion2 -= potion2;
    manager_money::pill -= pill;
    manager_money::dna -= dna;
    manager_money::save_potion1();
    manager_money::save_potion2();
    manager_money::save_pill();
    manager_money::save_dna();
    prefs().set_int(keys::isbuy_rage, 1);
    isbuy = true;
}

void Mutant::check_pick() {
    if (is_pick) perk::number_chac = num;
}

}  // namespace zd
