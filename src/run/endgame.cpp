#include "run/endgame.h"

#include "menu/Menu_manager.h"
#include "menu/manager_money.h"
#include "platform/scene/fields.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/Fps_skill.h"
#include "progress/prefs_keys.h"
#include "progress/stored_ranges.h"
#include "run/saturating.h"

namespace zd {

namespace keys = prefs_keys;

namespace {

// The gold skill's bonus on collected money, in percent, and the percentage the screen shows.
float gold_bonus() {
    return Fps_skill::s3_gold;
}
float gold_rate_shown() {
    return Fps_skill::s3_rate_gold;
}

void show(UiText* to, const std::string& text) {
    if (to) to->text = text;
}

// The mirrors as the store holds them, for a results scene reached with no run and no main menu
// in this launch: adding to empty mirrors would store the run's figures over the savings.
void load_mirrors_if_never_loaded() {
    if (!manager_money::wallet_loaded) manager_money::load_wallet();
    if (!Menu_manager::records_loaded) Menu_manager::load_records();
}

}  // namespace

void endgame::reset() {
    time_h.clear();
    kill = 0;
    meat = 0;
    dmg = 0;
    potion1 = 0;
    potion2 = 0;
    pill = 0;
    dna = 0;
    kill_boss = 0;
    merged = false;
}

void endgame::fields(FieldVisitor& v) {
    v.field("text_time", text_time);
    v.field("text_kill", text_kill);
    v.field("text_meat", text_meat);
    v.field("text_dmg", text_dmg);
    v.field("text_potion1", text_potion1);
    v.field("text_potion2", text_potion2);
    v.field("text_pill", text_pill);
    v.field("text_dna", text_dna);
    v.field("text_day", text_day);
    v.field("text_kill_boss", text_kill_boss);
}

void endgame::methods(MethodVisitor& v) {
    v.method("click_menu", [this] { click_menu(); });
}

// The run is merged into saved progress once, as the results scene comes up.
void endgame::start() {
    app().set_pointer_locked(false);
    app().set_pointer_visible(true);
    if (merged) return;  // this run is in saved progress already
    load_mirrors_if_never_loaded();
    // The whole run or none of it: a kill in the middle of the merge must not keep the
    // resources and lose the money.
    PreferenceGroup whole_run(prefs());
    save_re();
    add_to(Menu_manager::total_kill, kill);
    prefs().set_int(keys::total_kill, Menu_manager::total_kill);
    const int64_t earned =
        int64_t{meat} + trunc_to_int(gold_bonus() * static_cast<float>(meat) / 100);
    add_to(manager_money::money, earned);
    prefs().set_int(keys::money, manager_money::money);
    add_to(Menu_manager::boss_kill, kill_boss);
    prefs().set_int(keys::boss_kill, Menu_manager::boss_kill);
    // The record mirror is left for the main menu to reload.
    if (day >= prefs_keys::read_progress(prefs(), keys::maxday)) prefs().set_int(keys::maxday, day);
    merged = true;
}

void endgame::update() {
    show_text();
}

void endgame::save_re() {
    add_to(manager_money::potion1, potion1);
    add_to(manager_money::potion2, potion2);
    add_to(manager_money::pill, pill);
    add_to(manager_money::dna, dna);
    prefs().set_int(keys::potion1, manager_money::potion1);
    prefs().set_int(keys::potion2, manager_money::potion2);
    prefs().set_int(keys::pill, manager_money::pill);
    prefs().set_int(keys::dna, manager_money::dna);
}

void endgame::show_text() {
    const float bonus = gold_bonus() * static_cast<float>(meat) / 100;
    show(text_time, "Thời gian chơi:" + time_h);
    show(text_kill, "Zombie tiêu diệt:" + label(kill));
    show(text_meat, "Số tiền thu thập:" + label(meat) + "+" + label(bonus) + "(+" +
                        label(gold_rate_shown()) + "%)");
    show(text_dmg, "sát thương gây ra:" + label(dmg));
    show(text_kill_boss, "Zombie đặc biệt tiêu diệt:" + label(kill_boss));
    show(text_day, "Sống sót trong:" + label(day) + " ngày");
    show(text_potion1, label(potion1));
    show(text_potion2, label(potion2));
    show(text_pill, label(pill));
    show(text_dna, label(dna));
}

void endgame::click_menu() {
    load_scene("menu_fps");
}

}  // namespace zd
