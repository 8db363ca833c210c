#include "run/gamemanager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "audio/Music_ingame_manager.h"
#include "menu/Menu_manager.h"
#include "menu/manager_money.h"
#include "platform/scene/fields.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "run/endgame.h"
#include "run/run_clock.h"
#include "run/saturating.h"
#include "run/spawn_re.h"

namespace zd {

gamemanager::~gamemanager() {
    if (instance == this) instance = nullptr;
}

// A director whose object is destroyed is no longer the run's: enemies that die after it count
// down nothing.
void gamemanager::on_detach() {
    if (instance == this) instance = nullptr;
}

void gamemanager::fields(FieldVisitor& v) {
    v.field("player", player);
    v.field("spawn_point", spawn_point);
    v.field("enemy", enemy);
    v.field_at_least("quantity", quantity, 0);
    v.field("curr_quantity", curr_quantity);
    v.field("max_dis", max_dis);
    v.field("time_start", time_start);
    v.field("text_time", text_time);
    v.field("text_killed", text_killed);
    v.field("numb_wave", numb_wave);
    v.field("curr_time_relax", curr_time_relax);
    v.field("max_time_relax", max_time_relax);
    v.field("factor_quantity", factor_quantity);
    v.field("text_wave", text_wave);
    v.field("text_notifi", text_notifi);
    v.field("over_max_dis", over_max_dis);
    v.field("text_weapon_case", text_weapon_case);
    v.field("max_time_spawn_boss", max_time_spawn_boss);
    v.field("min_time_spawn_boss", min_time_spawn_boss);
    v.field_at_least("max_quantity_boss", max_quantity_boss, 0);
    v.field("boss", boss);
    v.field("gameobject_map", gameobject_map);
    v.field("factor_score", factor_score);
    v.field("t_score", t_score);
    v.field("panel_comfirm", panel_comfirm);
    v.field("is_training", is_training);
    v.field("rate_hungry_map", rate_hungry_map);
}

void gamemanager::methods(MethodVisitor& v) {
    v.method("click_panel_confirm", [this] { click_panel_confirm(); });
    v.method("click_exit_panel_confirm", [this] { click_exit_panel_confirm(); });
    v.method("click_menu", [this] { click_menu(); });
}

float gamemanager::draw_time_spawn_boss() const {
    return rng().range(min_time_spawn_boss, max_time_spawn_boss);
}

void gamemanager::start() {
    time_spawn_boss = draw_time_spawn_boss();
    instance = this;
    endgame::reset();
    socre_killed = 0;
    dis.assign(spawn_point.size(), 0.0f);
    vec.assign(spawn_point.size(), Vec3{});
    is_wave_clear = false;
    is_spawn = true;
    numb_relax = 0;
    wave_power = 0;
    // The map decides how fast hunger falls (none on the training ground).
    rate_hungry = rate_hungry_map;
    // The run adds to the wallet and records mirrors (police kills, the results screen). A run
    // entered from the main menu finds them as the store holds them already; a run started
    // straight in a map loads them here, once.
    manager_money::load_wallet();
    Menu_manager::load_records();
}

void gamemanager::update() {
    if (!is_training) {
        show_text_score();
        check_score();
        check_turnon_map();
        count_rate();
        count_spawn_boss();
        check_music_relax();
        show_relax();
        show_wave();
        cal_dis();
        check_relax_wave();
        manager_wave();
    }
    start_game();
    count_time();
    count_kill();
}

// ---- score --------------------------------------------------------------------------------

// The label shows the counter before this frame's climb.
void gamemanager::show_text_score() {
    if (t_score) t_score->text = label(trunc_to_int(curr_score));
}

void gamemanager::check_score() {
    if (curr_score < max_score) curr_score = std::min(curr_score + factor_score, max_score);
}

// ---- map reveal ---------------------------------------------------------------------------

// Shown, with one voice cue, once the quota is out and at most 30 % of it is alive.
void gamemanager::check_turnon_map() {
    // In 64 bits: a content quota near the int limit must not overflow.
    const int64_t threshold = int64_t{quantity} * 30 / 100;
    if (curr_quantity > threshold || is_spawn) {
        if (gameobject_map) gameobject_map->set_active(false);
        is_turn_map = false;
    } else {
        if (gameobject_map) gameobject_map->set_active(true);
        if (!is_turn_map) {
            if (Music_ingame_manager::instance)
                Music_ingame_manager::instance->sound_voice_spotted();
            is_turn_map = true;
        }
    }
}

// ---- bosses -------------------------------------------------------------------------------

// Even days raise the cap; odd days keep the cap of the day before.
void gamemanager::count_rate() {
    if (numb_wave < 2)
        max_quantity_boss = 3;
    else if (numb_wave == 4)
        max_quantity_boss = 5;
    else if (numb_wave == 6)
        max_quantity_boss = 7;
    else if (numb_wave == 8)
        max_quantity_boss = 9;
    else if (numb_wave == 10)
        max_quantity_boss = 11;
    else if (numb_wave >= 12)
        max_quantity_boss = 13;
}

// The boss timer holds through a rest, drawing a fresh interval every frame of it.
void gamemanager::count_spawn_boss() {
    if (is_relax) {
        is_spawn_boss = false;
        time_spawn_boss = draw_time_spawn_boss();
    } else {
        curr_time_spawn_boss = add_frame_time(curr_time_spawn_boss, unscaled_delta_time());
        if (time_spawn_boss <= curr_time_spawn_boss) is_spawn_boss = true;
    }
    spawn_boss();
}

// During a burst, one boss per frame (when the drawn point lies beyond max_dis) until the day's
// cap is alive; then the timer starts again from 0.
void gamemanager::spawn_boss() {
    if (!is_spawn_boss) return;
    if (!spawn_point.empty()) {
        const int a = rng().range(0, static_cast<int>(spawn_point.size()));
        if (max_dis < dis[a] && curr_quantity_boss < max_quantity_boss && !boss.empty()) {
            const int t = rng().range(0, static_cast<int>(boss.size()));
            current_scene().instantiate(boss[t], vec[a], Quat::identity());
            curr_quantity_boss += 1;
        }
    }
    if (curr_quantity_boss == max_quantity_boss) {
        curr_time_spawn_boss = 0;
        is_spawn_boss = false;
        time_spawn_boss = draw_time_spawn_boss();
    }
}

// ---- rest period --------------------------------------------------------------------------

// The supply case and the three rest cues, once per day on the first frame of its rest.
void gamemanager::check_music_relax() {
    if (numb_relax == 1 && curr_quantity == 0 && is_relax) {
        if (spawn_re::instance) spawn_re::instance->set_weapon_case();
        if (Music_ingame_manager* m = Music_ingame_manager::instance) {
            m->sound_helicopter();
            m->sound_voice_heli();
            m->sound_relax();
        }
        numb_relax = 0;
    }
}

void gamemanager::show_relax() {
    UiText* notice = text_notifi ? text_notifi->get<UiText>() : nullptr;
    if (!is_relax) {
        if (text_notifi) text_notifi->set_active(false);
        if (text_weapon_case) text_weapon_case->text.clear();
        return;
    }
    if (text_notifi) text_notifi->set_active(true);
    if (notice)
        set_label(notice->text, "Ngày tiếp theo sẽ bắt đầu trong: ", trunc_to_int(curr_time_relax));
    spawn_re* re = spawn_re::instance;
    if (text_weapon_case) {
        if (re && exists(re->b)) {
            set_label(text_weapon_case->text,
                      "Hòm tiếp tế cách bạn: ", trunc_to_int(re->dis_weapoon_case), "m");
        } else {
            text_weapon_case->text.clear();
        }
    }
    show_text_weapon();
}

// The distance line's opacity counts down from 255 and wraps; above 1 it draws fully opaque.
void gamemanager::show_text_weapon() {
    if (!text_weapon_case) return;
    float& alpha = text_weapon_case->color.a;
    alpha -= 1;
    if (alpha <= 0) alpha = 255;
}

void gamemanager::show_wave() {
    if (text_wave) set_label(text_wave->text, "Ngày ", numb_wave);
}

void gamemanager::check_relax_wave() {
    check_time_relax();
    // A negative count (deaths the director did not spawn) leaves the flag as it was.
    if (curr_quantity == 0)
        is_relax = true;
    else if (curr_quantity >= 1)
        is_relax = false;
}

// The countdown runs only while resting, but its end is tested every frame; it is reloaded
// only when a rest ends.
void gamemanager::check_time_relax() {
    if (is_relax) curr_time_relax -= unscaled_delta_time();
    if (curr_time_relax <= 0) {
        is_relax = false;
        curr_time_relax = max_time_relax;
        add_to(quantity, factor_quantity);
        add_to(numb_wave, 1);
        add_to(wave_power, 1);
        if (spawn_re::instance) {
            spawn_re::instance->detele_resource();
            spawn_re::instance->set_resource();
        }
        is_spawn = true;
    }
}

// ---- spawning -----------------------------------------------------------------------------

void gamemanager::cal_dis() {
    const Vec3 from = player ? player->position() : Vec3{};
    for (size_t i = 0; i < spawn_point.size(); ++i) {
        const Vec3 p = spawn_point[i] ? spawn_point[i]->position() : Vec3{};
        dis[i] = distance(from, p);
        vec[i] = p;
    }
}

// Nothing ever raises is_wave_clear; while it is raised no zombie spawns.
void gamemanager::manager_wave() {
    if (is_wave_clear)
        is_spawn = false;
    else if (is_spawn)
        create_enemy();
}

// At most one zombie per frame, at a random point strictly inside the spawn band: a resting one of
// the drawn template made over as new when there is one, otherwise a new copy.
void gamemanager::create_enemy() {
    if (!spawn_point.empty()) {
        const int a = rng().range(0, static_cast<int>(spawn_point.size()));
        if (max_dis < dis[a] && dis[a] < over_max_dis && curr_quantity < quantity &&
            !enemy.empty()) {
            const int t = rng().range(0, static_cast<int>(enemy.size()));
            zombies.take(current_scene(), enemy[t], vec[a], Quat::identity());
            curr_quantity += 1;
        }
    }
    if (curr_quantity == quantity) {
        if (Music_ingame_manager::instance) Music_ingame_manager::instance->sound_voice_new_wave();
        numb_relax = 1;
        is_spawn = false;
    }
}

// ---- clock and labels ---------------------------------------------------------------------

void gamemanager::start_game() {
    time_play = add_frame_time(time_play, unscaled_delta_time());
    if (time_start <= time_play) is_game_start = true;
}

// "1h2m5": whole hours, minutes within the hour, seconds within the minute. The whole numbers
// are taken from the double clock: a float of 59.9999999 s would round up to 60.
void gamemanager::count_time() {
    const double hours = time_play / 3600.0;
    const double minutes = std::fmod(time_play, 3600.0) / 60.0;
    const double seconds = std::fmod(time_play, 60.0);
    time_h = static_cast<float>(hours);
    time_m = static_cast<float>(minutes);
    time_s = static_cast<float>(seconds);
    const auto whole = [](double v) {
        return std::to_string(static_cast<long long>(std::trunc(v)));
    };
    const std::string text = whole(hours) + "h" + whole(minutes) + "m" + whole(seconds);
    if (text_time) text_time->text = text;
    endgame::time_h = text;
}

void gamemanager::count_kill() {
    if (text_killed) text_killed->text = label(curr_quantity);
}

// ---- buttons ------------------------------------------------------------------------------

void gamemanager::click_panel_confirm() {
    if (panel_comfirm) panel_comfirm->set_active(true);
}

void gamemanager::click_exit_panel_confirm() {
    if (panel_comfirm) panel_comfirm->set_active(false);
}

// Back to the main menu without the results screen: nothing of the run is merged.
void gamemanager::click_menu() {
    load_scene("menu_fps");
}

}  // namespace zd
