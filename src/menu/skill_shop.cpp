/*
 * Offers one skill for money and equips it once owned. Ownership is read from the store at start
 * and kept in is_skill_buy, which decides each frame which of the two buttons is shown. A purchase
 * changes that member, the money mirror and the store together, so the next update swaps the
 * buttons.
 */
#include "menu/skill_shop.h"

#include <string>

#include "menu/Music_manager.h"
#include "menu/manager_money.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "progress/prefs_keys.h"
#include "progress/stored_ranges.h"
#include "run/saturating.h"

namespace zd {

namespace keys = prefs_keys;

void skill_shop::fields(FieldVisitor& v) {
    v.field("num", num);
    v.field("is_skill_buy", is_skill_buy);
    v.field("is_skill_select", is_skill_select);
    v.field("but_buy", but_buy);
    v.field("but_select", but_select);
    v.field("cost", cost);
}

void skill_shop::methods(MethodVisitor& v) {
    v.method("click_buy", [this] { click_buy(); });
    v.method("click_select", [this] { click_select(); });
}

void skill_shop::start() {
    prefs().set_int(keys::slot1, 0);
    is_skill_buy = prefs_keys::read_progress(prefs(), keys::is_skill_buy(num));
    // Shown at once, so the buttons fit the stored ownership before the first update.
    show_but();
}

void skill_shop::update() {
    show_but();
}

void skill_shop::show_but() {
    if (exists(but_buy))
        if (auto* price = but_buy->get_in_children<UiText>()) price->text = label(cost);
    // A value other than 0 or 1 leaves the buttons as they are; the price above is still
    // refreshed.
    if (is_skill_buy != 0 && is_skill_buy != 1) return;
    const bool bought = is_skill_buy == 1;
    if (exists(but_buy)) but_buy->set_active(!bought);
    if (exists(but_select)) but_select->set_active(bought);
}

void skill_shop::click_buy() {
    if (prefs_keys::read_progress(prefs(), keys::money) < cost) return;
    if (Music_manager::instance) Music_manager::instance->sound_click();
    // Paid and owned together, or neither.
    PreferenceGroup purchase(prefs());
    // Mirror and store get the same sum, because manager_money saves the mirror each frame and
    // would bring back the old amount. With 300 stored and a cost of 120, both hold 180.
    manager_money::money =
        add_saturated(prefs_keys::read_progress(prefs(), keys::money), -int64_t{cost});
    prefs().set_int(keys::money, manager_money::money);
    is_skill_buy = 1;
    prefs().set_int(keys::is_skill_buy(num), 1);
    debug_log("đã mua");
}

void skill_shop::click_select() {
    if (Music_manager::instance) Music_manager::instance->sound_select();
    is_skill_select = 1;
    PreferenceGroup equip(prefs());
    // This key holds the number of the chosen skill rather than a mark per skill, so equipping
    // another replaces it. It and the skill key are written in one group to keep them equal.
    prefs().set_int(keys::is_skill_select, num);
    prefs().set_int(keys::skill, num);
    debug_log("đã trang bị" + std::to_string(num));
}

}  // namespace zd
