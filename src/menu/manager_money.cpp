/*
 * Carries the wallet between its class-wide mirrors, the store and the labels. Each frame money
 * goes from mirror to store, the labels are filled from the store, and then all five mirrors are
 * reloaded. Code that changes a resource mirror must therefore call its save function before the
 * next update, or the reload discards the change.
 */
#include "menu/manager_money.h"

#include "platform/scene/fields.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "progress/prefs_keys.h"
#include "progress/stored_ranges.h"

namespace zd {

namespace keys = prefs_keys;

namespace {
void show_stored(UiText* label_to, const char* key) {
    if (label_to) label_to->text = label(prefs_keys::read_progress(prefs(), key));
}
}  // namespace

void manager_money::fields(FieldVisitor& v) {
    v.field("text_money", text_money);
    v.field("text_potion1", text_potion1);
    v.field("text_potion2", text_potion2);
    v.field("text_pill", text_pill);
    v.field("text_dna", text_dna);
}

// Without this read the first update would save the mirror as it stood, 0 if nothing had loaded it
// yet, over the stored money.
void manager_money::start() {
    money = prefs_keys::read_progress(prefs(), keys::money);
}

// Saving comes before reloading: in the other order, money changed since the last frame would be
// overwritten by the stored count.
void manager_money::update() {
    show_money();
    load_wallet();
}

void manager_money::show_money() {
    save_money();
    show_stored(text_money, keys::money);
    show_stored(text_potion1, keys::potion1);
    show_stored(text_potion2, keys::potion2);
    show_stored(text_pill, keys::pill);
    show_stored(text_dna, keys::dna);
}

void manager_money::load_wallet() {
    money = prefs_keys::read_progress(prefs(), keys::money);
    potion1 = prefs_keys::read_progress(prefs(), keys::potion1);
    potion2 = prefs_keys::read_progress(prefs(), keys::potion2);
    pill = prefs_keys::read_progress(prefs(), keys::pill);
    dna = prefs_keys::read_progress(prefs(), keys::dna);
    wallet_loaded = true;
}

void manager_money::save_money() {
    prefs().set_int(keys::money, money);
}
void manager_money::save_potion1() {
    prefs().set_int(keys::potion1, potion1);
}
void manager_money::save_potion2() {
    prefs().set_int(keys::potion2, potion2);
}
void manager_money::save_pill() {
    prefs().set_int(keys::pill, pill);
}
void manager_money::save_dna() {
    prefs().set_int(keys::dna, dna);
}

}  // namespace zd
