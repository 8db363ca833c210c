/*
 * Sells and equips one gun. start loads the bought and equipped flags from the store, the click
 * handlers change both flag and store, and update redraws the card every frame from the flags, so
 * a click needs no redraw of its own. The statistics sheet is rebuilt only when its inputs or the
 * displayed text differ from the last ones written.
 */
#include "menu/shop.h"

#include <string>

#include "menu/Music_manager.h"
#include "menu/gun_sheet.h"
#include "menu/manager_money.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "progress/prefs_keys.h"
#include "progress/stored_ranges.h"
#include "run/saturating.h"
#include "weapons/gun_pistol.h"
#include "weapons/pooling_gun_pistol.h"

namespace zd {

namespace keys = prefs_keys;

void shop::fields(FieldVisitor& v) {
    v.field("text_gun", text_gun);
    v.field("gun", gun);
    v.field("num", num);
    v.field("is_gun_buy", is_gun_buy);
    v.field("is_gun_select", is_gun_select);
    v.field("but_buy", but_buy);
    v.field("but_select", but_select);
    v.field("cost", cost);
    v.field("numslot", numslot);
}

void shop::methods(MethodVisitor& v) {
    v.method("click_buy", [this] { click_buy(); });
    v.method("click_select", [this] { click_select(); });
}

void shop::start() {
    // Slot 1 goes back to index 0 whenever a shop starts, whatever was stored there.
    prefs().set_int(keys::slot1, 0);
    is_gun_buy = prefs_keys::read_progress(prefs(), keys::is_gun_buy(num, numslot));
    is_gun_select = prefs_keys::read_progress(prefs(), keys::is_gun_select(num));
}

void shop::update() {
    show_but();
}

void shop::show_but() {
    show_sheet();
    if (exists(but_buy))
        if (UiText* price = but_buy->get_in_children<UiText>()) set_label(price->text, "", cost);
    // Exactly one button shows: equip for 1, buy for 0. With another value both stay as they were.
    if (is_gun_buy == 1) {
        if (exists(but_buy)) but_buy->set_active(false);
        if (exists(but_select)) but_select->set_active(true);
    } else if (is_gun_buy == 0) {
        if (exists(but_buy)) but_buy->set_active(true);
        if (exists(but_select)) but_select->set_active(false);
    }
}

void shop::show_sheet() {
    if (!text_gun || !exists(gun)) return;
    const gun_pistol* g = gun->get<gun_pistol>();
    const pooling_gun_pistol* pool = gun->get<pooling_gun_pistol>();
    if (!g || !pool) return;
    // The template's address is the cache key, so the bullet is read again only when the gun gets
    // another template. A failed read is remembered too and is not retried each frame. A null
    // template matches the initial null key, so it is never read and no sheet is written.
    if (bullet_read_ != pool->bullet.build.get()) {
        bullet_read_ = pool->bullet.build.get();
        bullet_ok_ = read_bullet(pool->bullet, bullet_dmg_, bullet_hits_);
    }
    if (!bullet_ok_) return;
    GunStats st;
    st.max_ammo = g->max_ammo;
    st.max_capital_ammo = g->max_capital_ammo;
    st.dmg = bullet_dmg_;
    st.max_hit_time = bullet_hits_;
    st.second_fire = g->second_fire;
    st.rate_recoil = g->rate_recoil;
    st.min_rate_recoil_x = g->min_rate_recoil_x;
    st.max_rate_recoil_x = g->max_rate_recoil_x;
    st.rate_aim = g->rate_aim;
    // Read every frame, so a damage bonus bought while the card is open reaches the sheet on the
    // next update.
    const int bonus = prefs_keys::read_progress(prefs(), keys::dmg_bullet);
    // Written again only when something on it changed (or something else wrote over it).
    if (sheet_shown_ && st == sheet_stats_ && bonus == sheet_bonus_ && text_gun->text == sheet_)
        return;
    sheet_ = gun_sheet(st, bonus);
    text_gun->text = sheet_;
    sheet_shown_ = true;
    sheet_stats_ = st;
    sheet_bonus_ = bonus;
}

// Buying is priced against the stored money; a purchase it cannot cover does nothing.
void shop::click_buy() {
    const int stored = prefs_keys::read_progress(prefs(), keys::money);
    // Money equal to the cost is enough: 300 stored at a cost of 300 leaves 0.
    if (stored < cost) return;
    if (Music_manager::instance) Music_manager::instance->sound_click();
    // Paid and owned together, or neither.
    PreferenceGroup purchase(prefs());
    // The cost is widened to 64 bits before the minus sign, so negating it cannot overflow an int.
    // The new total starts from the stored money, not from the value manager_money held.
    manager_money::money = add_saturated(stored, -int64_t{cost});
    manager_money::save_money();
    is_gun_buy = 1;
    prefs().set_int(keys::is_gun_buy(num, numslot), 1);
    debug_log("đã mua");
}

void shop::click_select() {
    if (Music_manager::instance) Music_manager::instance->sound_select();
    is_gun_select = 1;
    // The mark and the slot together: a kill between them must not equip half.
    PreferenceGroup equip(prefs());
    // The group above must stay alive across both writes; it ends with the function.
    prefs().set_int(keys::is_gun_select(num), 1);
    // One key per slot, so equipping replaces the slot's earlier gun: num 2 with numslot 3 puts 2
    // into slot 3's key.
    prefs().set_int(keys::slot(numslot), num);
    debug_log("đã trang bị" + label(numslot) + " và " + label(num));
}

}  // namespace zd
