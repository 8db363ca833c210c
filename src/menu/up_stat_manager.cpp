/*
 * Sells five stat bonuses through one routine, buy, which the click handlers call with their own
 * level, preference key and step. The levels are loaded once in start and raised in memory, while
 * the captions are read back from the preferences on every update. The price factor is reloaded at
 * the end of each update, so a change to it lasts only if save_stat has stored it.
 */
#include "menu/up_stat_manager.h"

#include "menu/Music_manager.h"
#include "menu/manager_money.h"
#include "platform/scene/fields.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "progress/prefs_keys.h"
#include "progress/stored_ranges.h"
#include "run/saturating.h"

namespace zd {

namespace keys = prefs_keys;

namespace {
// The level is read from the preferences, not from the members, so the caption shows what is
// actually stored. A missing text object is skipped.
void show_level(UiText* text, const char* caption, const char* key) {
    if (text) text->text = caption + label(prefs_keys::read_progress(prefs(), key)) + "%";
}
}  // namespace

void up_stat_manager::fields(FieldVisitor& v) {
    v.field("text_curr_dmg", text_curr_dmg);
    v.field("text_curr_sp", text_curr_sp);
    v.field("text_curr_hp", text_curr_hp);
    v.field("text_curr_stamina", text_curr_stamina);
    v.field("text_curr_hungry", text_curr_hungry);
    v.field("price", price);
    v.field("rate_price", rate_price);
    v.field("text_cost", text_cost);
    v.field("dmg_bullet", dmg_bullet);
    v.field("hp_box", hp_box);
    v.field("power_battery", power_battery);
    v.field("dmg_genade", dmg_genade);
    v.field("ammo_box", ammo_box);
}

void up_stat_manager::methods(MethodVisitor& v) {
    v.method("click_up_dmg", [this] { click_up_dmg(); });
    v.method("click_up_hp", [this] { click_up_hp(); });
    v.method("click_up_stamina", [this] { click_up_stamina(); });
    v.method("click_up_hurry", [this] { click_up_hurry(); });
    v.method("click_up_sp", [this] { click_up_sp(); });
}

// Must run before the first purchase: buy adds to these members and stores the sum, so a level not
// loaded here would overwrite the saved one. The values replace those the scene gave the same
// fields.
void up_stat_manager::start() {
    dmg_bullet = prefs_keys::read_progress(prefs(), keys::dmg_bullet);
    hp_box = prefs_keys::read_progress(prefs(), keys::hp_box);
    power_battery = prefs_keys::read_progress(prefs(), keys::power_battery);
    dmg_genade = prefs_keys::read_progress(prefs(), keys::dmg_genade);
    ammo_box = prefs_keys::read_progress(prefs(), keys::ammo_box);
    rate_price = stored_rate_price();
}

void up_stat_manager::update() {
    show();
    show_cost();
    reload_rate();
}

// The price factor as stored; one that is not a finite number from 0 up is reported and read as 0.
float up_stat_manager::stored_rate_price() {
    return read_float_setting(prefs(), keys::rate_price, 0, 1e9f, 0);
}

int up_stat_manager::current_price() const {
    // The fraction is cut off: a base price of 25 with a factor of 0.5 gives 37.5, so 37 is
    // charged.
    return trunc_to_int((rate_price + 1) * static_cast<float>(price));
}

void up_stat_manager::buy(int& level, const char* key, int step) {
    // The cost is fixed before the factor is raised, so the player pays the price that was shown.
    // With a base of 100 and a factor of 0, this purchase costs 100 and the next 150.
    const int cost = current_price();
    if (manager_money::money < cost) return;
    if (Music_manager::instance) Music_manager::instance->sound_select();
    // The level, the money and the next price together, or none of them.
    PreferenceGroup purchase(prefs());
    // The cost is widened before it is negated, so the sign change cannot overflow.
    add_to(manager_money::money, -int64_t{cost});
    add_to(level, step);
    prefs().set_int(key, level);
    rate_price += 0.5f;
    // Stores the money and the raised factor while the group is still open; the level was stored
    // just above.
    save_stat();
}

void up_stat_manager::click_up_dmg() {
    buy(dmg_bullet, keys::dmg_bullet, 5);
}
void up_stat_manager::click_up_hp() {
    buy(hp_box, keys::hp_box, 10);
}
void up_stat_manager::click_up_stamina() {
    buy(power_battery, keys::power_battery, 5);
}
// Raises dmg_genade, the value that text_curr_hungry displays.
void up_stat_manager::click_up_hurry() {
    buy(dmg_genade, keys::dmg_genade, 10);
}
// Raises ammo_box, the value that text_curr_sp displays.
void up_stat_manager::click_up_sp() {
    buy(ammo_box, keys::ammo_box, 10);
}

void up_stat_manager::save_stat() {
    prefs().set_int(keys::money, manager_money::money);
    prefs().set_float(keys::rate_price, rate_price);
}

void up_stat_manager::show() {
    debug_log(label(prefs_keys::read_progress(prefs(), keys::dmg_bullet)));
    show_level(text_curr_dmg, "sát thương đạn cộng thêm hiện tại:", keys::dmg_bullet);
    show_level(text_curr_hp, "Hồi phục của hòm y tế cộng thêm hiện tại:", keys::hp_box);
    show_level(text_curr_stamina,
               "Năng lượng cộng thêm khi nhặt pin hiện tại:", keys::power_battery);
    show_level(text_curr_hungry, "sát thương lựu đạn cộng thêm hiện tại:", keys::dmg_genade);
    show_level(text_curr_sp, "Lượng đạn khi nhặt hòm cộng thêm hiện tại:", keys::ammo_box);
}

void up_stat_manager::show_cost() {
    const std::string text = "Giá:" + label(current_price());
    for (UiText* t : text_cost)
        if (t) t->text = text;
}

void up_stat_manager::reload_rate() {
    rate_price = stored_rate_price();
}

}  // namespace zd
