#include "enemies/Police_enemy.h"

#include "menu/manager_money.h"
#include "platform/anim/animation_controller.h"
#include "platform/physics/physics.h"
#include "platform/scene/fields.h"
#include "platform/scene/nav_agent.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/Player.h"
#include "progress/prefs_keys.h"
#include "run/endgame.h"
#include "run/gamemanager.h"
#include "run/saturating.h"

namespace zd {

void Police_enemy::fields(FieldVisitor& v) {
    skeleton_fields(v);
    v.field("missing_hp_second_time", missing_hp_second_time);
    v.field("last_time_dmg_take", last_time_dmg_take);
    v.field("speed_missing_hp_bar", speed_missing_hp_bar);
    v.field("meat", meat);
    v.field("is_give_meat", is_give_meat);
    v.field("mate", mate);
    v.field("skin", skin);
    v.field("this_enemy", this_enemy);
    v.field("range_atk", range_atk);
}

// Health and meat are the template's on every day: nothing is raised here.
void Police_enemy::start() {
    pick_material();
    find_parts(2, this_enemy);
    agent = object().get<NavAgent>();
    missing_hp_time = enemy_hp_curr;
}

void Police_enemy::update() {
    die();
    showhp();
    missing_hp();
}

// The living driver (it decides whether or not the player is dead), or the sinking corpse.
void Police_enemy::die() {
    if (!isdie) {
        if (col) col->set_trigger(false);
        run();
        cal_dir();
        tryturn();
        ai();
        cal_walk();
        return;
    }
    sink_corpse(agent);
}

// Works out the run velocity from the previous frame's decision; the body gets it in `ai`.
void Police_enemy::run() {
    if (isrun) {
        if (ani) ani->set_bool("isrun", true);
        dir = object().forward() * (0.02f * sp);
    } else {
        dir = {};
    }
}

// Close in on a living player within the chase radius, stand and shoot inside the shooting range,
// wander otherwise. At exactly the chase radius nothing changes.
void Police_enemy::ai() {
    if (rb) rb->set_velocity(dir);
    if (!Target) return;
    distance = zd::distance(object().position(), Target->position());
    Player* p = target_player();
    const bool player_dead = p && p->isdie;
    if (distance < distance_run && !player_dead) {
        iswalk = false;
        const Vec3 t = Target->position();
        object().look_at({t.x, object().position().y, t.z});
        if (distance >= range_atk) {
            isatk = false;
            isrun = true;
        } else {
            isrun = false;
            if (ani) ani->set_bool("isrun", false);
            isatk = true;
        }
        return;
    }
    if (distance > distance_run || player_dead) {
        isatk = false;
        walk();
        if (ani) ani->set_bool("isrun", false);
        is_turing = false;
    }
}

// Wander phases: a walking phase moves the body itself, an idle one leaves it alone.
void Police_enemy::idle_step() {
    dir = {};
}

void Police_enemy::walk_step() {
    if (rb) rb->set_velocity(dir);
}

// Counting goes on while the time is within the whole seconds of this frame's interval; a new
// heading (whole degrees, upper bound excluded) comes once it passes the untruncated interval.
// In between nothing happens.
void Police_enemy::cal_dir() {
    count_time_turing = rng().range(min_time_turing, max_time_turing);
    if (time_turning <= static_cast<float>(trunc_to_int(count_time_turing))) {
        time_turning += delta_time();
        if (first_circle >= 2) is_turing = true;
    } else if (time_turning > count_time_turing) {
        first_circle += 1;
        ran = static_cast<float>(rng().range(trunc_to_int(min_y_turn), trunc_to_int(max_y_turn)));
        is_turing = false;
        time_turning = 0;
    }
}

// Death is noticed here, in the frame after the hit that emptied the health. No cry, no score.
void Police_enemy::showhp() {
    if (enemy_hp_curr <= 0) {
        if (!is_give_meat) give_rewards();
        isdie = true;
        // A corpse stops shooting: its gun fires while the attack flag is up.
        isatk = false;
        isrun = false;
        enemy_hp_curr = 0;
        if (hp_object) hp_object->set_active(false);
        // Asked every frame of the corpse; it goes (back to rest, when pooled) 7 s after the death
        // frame.
        end_corpse_after(object(), 7.0f);
        return;
    }
    if (hp_object) hp_object->set_active(distance < 8);
    face_hp_bar();
}

// The meat is added to the wallet mirror and stored. The run's start loaded the mirror; a police
// in a scene with no run director loads it here the first time, so as not to store its meat
// alone over the savings.
void Police_enemy::give_rewards() {
    if (Player* p = target_player()) p->curr_hurry += static_cast<float>(meat);
    gamemanager::socre_killed += 1;
    add_to(endgame::kill, 1);
    add_to(endgame::meat, meat);
    if (!manager_money::wallet_loaded) manager_money::load_wallet();
    add_to(manager_money::money, meat);
    if (gamemanager::instance) gamemanager::instance->curr_quantity -= 1;
    prefs().set_int(prefs_keys::money, manager_money::money);
    is_give_meat = true;
}

}  // namespace zd
