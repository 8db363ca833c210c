/*
 * Drives the main menu from a small set of flags. Most click handlers only raise or clear a flag,
 * or store a choice in gamemanager, and the next update copies that state onto the panels, labels
 * and button colours. The skill panel works differently, as its two handlers switch it directly.
 * start clears what a run leaves in shared statics, then reads the records and the two weapon
 * slots from the prefs. The handlers that lead into play set numb_scene and ask for the "Loading"
 * scene.
 */
#include "menu/Menu_manager.h"

#include "menu/Music_manager.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "player/mobile_control.h"
#include "progress/prefs_keys.h"
#include "progress/stored_ranges.h"
#include "run/gamemanager.h"

namespace zd {

namespace keys = prefs_keys;

namespace {
// A panel the scene did not assign, or one already gone, is skipped, so a menu may leave panels
// out.
void show_when(SceneObject* panel, bool shown) {
    if (exists(panel)) panel->set_active(shown);
}
}  // namespace

// The open flags are template fields too, so content can start the menu with a panel already
// showing. Values given for numb_slot2 and numb_slot3 last only until start reads the prefs over
// them.
void Menu_manager::fields(FieldVisitor& v) {
    v.field("allbuttons", allbuttons);
    v.field("panel_map_town", panel_map_town);
    v.field("panel_selectmap", panel_selectmap);
    v.field("is_select_map", is_select_map);
    v.field("is_town_map", is_town_map);
    v.field("text_pos", text_pos);
    v.field("but_pos", but_pos);
    v.field("is_up_stat", is_up_stat);
    v.field("panel_up_stat", panel_up_stat);
    v.field("is_up_muntant", is_up_muntant);
    v.field("panel_up_muntant", panel_up_muntant);
    v.field("is_setting", is_setting);
    v.field("panel_setting", panel_setting);
    v.field("text_kill", text_kill);
    v.field("panel_tutorial", panel_tutorial);
    v.field("is_tutorial", is_tutorial);
    v.field("text_maxday", text_maxday);
    v.field("text_boss_kill", text_boss_kill);
    v.field("numb_slot2", numb_slot2);
    v.field("numb_slot3", numb_slot3);
    v.field("panel_skill", panel_skill);
}

// The strings are the names by which a handler is bound, so renaming a C++ method must leave its
// string as it is.
void Menu_manager::methods(MethodVisitor& v) {
    v.method("click_map_button", [this] { click_map_button(); });
    v.method("click_quit_map_button", [this] { click_quit_map_button(); });
    v.method("click_town_map", [this] { click_town_map(); });
    v.method("click_quit_town_map", [this] { click_quit_town_map(); });
    v.method("click_up_stat", [this] { click_up_stat(); });
    v.method("click_quit_up_stat", [this] { click_quit_up_stat(); });
    v.method("click_up_mutant", [this] { click_up_mutant(); });
    v.method("click_quit_up_mutant", [this] { click_quit_up_mutant(); });
    v.method("click_setting", [this] { click_setting(); });
    v.method("click_quit_setting", [this] { click_quit_setting(); });
    v.method("click_tutor", [this] { click_tutor(); });
    v.method("click_quit_tutorial", [this] { click_quit_tutorial(); });
    v.method("click_open_skill", [this] { click_open_skill(); });
    v.method("click_exit_skill", [this] { click_exit_skill(); });
    v.method("click_pos1", [this] { click_pos1(); });
    v.method("click_pos2", [this] { click_pos2(); });
    v.method("click_pos3", [this] { click_pos3(); });
    v.method("start_game", [this] { start_game(); });
    v.method("click_island", [this] { click_island(); });
    v.method("click_training", [this] { click_training(); });
    v.method("click_credit", [this] { click_credit(); });
    v.method("click_quit_game", [this] { click_quit_game(); });
}

void Menu_manager::start() {
    // What the last run may have left raised.
    gamemanager::wave_power = 0;
    // These are statics and outlive the scene that set them, so a button still held when a run
    // ended would otherwise stay raised into the next one.
    mobile_control::is_mobile_aim = false;
    mobile_control::is_mobile_reload = false;
    mobile_control::is_mobile_run = false;
    mobile_control::is_mobile_night = false;

    load_records();

    // Each slot is read and written straight back, so the prefs hold exactly the values this menu
    // works with.
    numb_slot2 = prefs_keys::read_progress(prefs(), keys::slot2);
    numb_slot3 = prefs_keys::read_progress(prefs(), keys::slot3);
    prefs().set_int(keys::slot2, numb_slot2);
    prefs().set_int(keys::slot3, numb_slot3);
    debug_log(label(numb_slot2));
    debug_log(label(numb_slot3));
}

// The totals are copied once, and the labels draw from these copies. A record changed in the prefs
// afterwards shows only after another call.
void Menu_manager::load_records() {
    total_kill = prefs_keys::read_progress(prefs(), keys::total_kill);
    boss_kill = prefs_keys::read_progress(prefs(), keys::boss_kill);
    maxday = prefs_keys::read_progress(prefs(), keys::maxday);
    records_loaded = true;
}

// Every step reapplies its state each frame, whether or not it changed. Code that switches one of
// these panels directly is overruled on the next update, so change the flag instead.
void Menu_manager::update() {
    hide_button();
    select_map_button();
    town_map();
    show_text_pos();
    up_stat();
    up_mutant();
    setting();
    show_text_kill();
    tutorial();
    button_pos_manager();
}

void Menu_manager::sound_click() {
    if (auto* music = object().get<Music_manager>()) music->sound_click();
}

void Menu_manager::click_map_button() {
    sound_click();
    is_select_map = true;
}
void Menu_manager::click_quit_map_button() {
    sound_click();
    is_select_map = false;
}
void Menu_manager::click_town_map() {
    sound_click();
    is_town_map = true;
}
void Menu_manager::click_quit_town_map() {
    sound_click();
    is_town_map = false;
}
void Menu_manager::click_up_stat() {
    sound_click();
    is_up_stat = true;
}
void Menu_manager::click_quit_up_stat() {
    sound_click();
    is_up_stat = false;
}
void Menu_manager::click_up_mutant() {
    sound_click();
    is_up_muntant = true;
}
void Menu_manager::click_quit_up_mutant() {
    sound_click();
    is_up_muntant = false;
}
void Menu_manager::click_setting() {
    sound_click();
    is_setting = true;
}
void Menu_manager::click_quit_setting() {
    sound_click();
    is_setting = false;
}
void Menu_manager::click_tutor() {
    is_tutorial = true;
    sound_click();
}
void Menu_manager::click_quit_tutorial() {
    is_tutorial = false;
    sound_click();
}
// No flag stands behind this panel and update never touches it, so it stays as the last click left
// it.
void Menu_manager::click_open_skill() {
    sound_click();
    show_when(panel_skill, true);
}
void Menu_manager::click_exit_skill() {
    sound_click();
    show_when(panel_skill, false);
}
// The stored number is an index from 0, not the number in the handler's name: this one stores 1,
// which colours but_pos[1] green and makes the label read 2.
void Menu_manager::click_pos1() {
    sound_click();
    gamemanager::number_location_spawn_point = 1;
}
void Menu_manager::click_pos2() {
    sound_click();
    gamemanager::number_location_spawn_point = 0;
}
void Menu_manager::click_pos3() {
    sound_click();
    gamemanager::number_location_spawn_point = 2;
}
// The ways into play differ only in numb_scene: 1 here, 2 for the island, 0 for training.
void Menu_manager::start_game() {
    sound_click();
    load_scene("Loading");
    numb_scene = 1;  // the change waits for the end of the frame
}
void Menu_manager::click_island() {
    sound_click();
    numb_scene = 2;
    load_scene("Loading");
}
void Menu_manager::click_training() {
    sound_click();
    numb_scene = 0;
    load_scene("Loading");
}
// Goes straight to its scene without passing through "Loading", so numb_scene keeps its value.
void Menu_manager::click_credit() {
    sound_click();
    load_scene("credit");
}
void Menu_manager::click_quit_game() {
    app().quit();
}

void Menu_manager::hide_button() {
    // One open panel among these five is enough to hide the main buttons. The town map and the
    // skill panel do not count, so neither hides them by itself.
    show_when(allbuttons,
              !(is_select_map || is_up_stat || is_up_muntant || is_setting || is_tutorial));
}
void Menu_manager::select_map_button() {
    show_when(panel_selectmap, is_select_map);
}
void Menu_manager::town_map() {
    show_when(panel_map_town, is_town_map);
}
void Menu_manager::show_text_pos() {
    if (text_pos)
        set_label(text_pos->text,
                  "Vị trí xuất hiện:", gamemanager::number_location_spawn_point + 1);
}
void Menu_manager::up_stat() {
    show_when(panel_up_stat, is_up_stat);
}
void Menu_manager::up_mutant() {
    show_when(panel_up_muntant, is_up_muntant);
}
void Menu_manager::setting() {
    show_when(panel_setting, is_setting);
}
void Menu_manager::show_text_kill() {
    if (text_kill) set_label(text_kill->text, "zombie đã tiệu diệt:", total_kill);
    if (text_boss_kill) set_label(text_boss_kill->text, "zombie đặc biệt đã tiệu diệt:", boss_kill);
    if (text_maxday) set_label(text_maxday->text, "Số ngày sống sót lâu nhất:", maxday);
}
void Menu_manager::tutorial() {
    show_when(panel_tutorial, is_tutorial);
}
void Menu_manager::button_pos_manager() {
    for (std::size_t i = 0; i < but_pos.size(); ++i) {
        // An empty entry is passed over but keeps its place, so the indices of the buttons after
        // it still match the stored choice.
        if (!but_pos[i]) continue;
        // At most one button matches; a stored number outside the list leaves them all red.
        const bool chosen = static_cast<int>(i) == gamemanager::number_location_spawn_point;
        but_pos[i]->color = chosen ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
    }
}

}  // namespace zd
