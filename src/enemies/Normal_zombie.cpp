#include "enemies/Normal_zombie.h"

#include "enemies/Sound_zombie.h"
#include "platform/anim/animation_controller.h"
#include "platform/physics/physics.h"
#include "platform/scene/fields.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/Player.h"
#include "run/endgame.h"
#include "run/gamemanager.h"
#include "run/saturating.h"

namespace zd {

void Normal_zombie::fields(FieldVisitor& v) {
    biter_fields(v);
    v.field("max_time_step", max_time_step);
    v.field("min_time_step", min_time_step);
    v.field("time_step", time_step);
    v.field("force_step", force_step);
    v.field("curr_time_effect_step", curr_time_effect_step);
    v.field("max_time_effect_step", max_time_effect_step);
}

// A zombie takes the strength of the day it is born on, once, at its early creation: a bullet
// may reach it in the physics step before its late creation, and that hit must count against
// the health it is born with.
void Normal_zombie::awake() {
    const int w = gamemanager::wave_power;
    enemy_hp_max += 10.0f * w;
    dmg += static_cast<float>(w);
    sp += 3.0f * w;
    enemy_hp_curr = enemy_hp_max;
    add_to(meat, int64_t{meat} * w * 10 / 100);
}

void Normal_zombie::start() {
    start_body(2);
    numb_run = enemy_whole(0, 2);
    if (ani) ani->set_int("run_numb", numb_run);
    time_step = rng().range(min_time_step, max_time_step);
}

void Normal_zombie::update() {
    cal_step();
    die();
    showhp();
    missing_hp();
}

// A dodge push is left alone while it lasts.
void Normal_zombie::run() {
    if (!isrun) {
        dir = {0, rb ? rb->velocity().y : 0.0f, 0};
        if (ani) ani->set_bool("isrun", false);
        return;
    }
    if (ani) ani->set_bool("isrun", true);
    if (is_step) return;
    dir = object().forward() * (0.02f * sp);
    set_horizontal_velocity(dir);
}

// A chasing zombie runs its dodge timer down.
void Normal_zombie::chase_timer() {
    time_step -= delta_time();
}

void Normal_zombie::roar() {
    if (Sound_zombie* s = object().get<Sound_zombie>()) s->sound_zom();
}

void Normal_zombie::bite_landed() {
    debug_log("go");
}

// The dodge: only a chasing zombie runs its dodge timer down.
void Normal_zombie::cal_step() {
    if (time_step <= 0) {
        if (!is_step) {
            const int r = enemy_whole(0, 9);
            const Vec3 side = r <= 5 ? object().right() : -object().right();
            if (ani) ani->set_trigger(r <= 5 ? "isdogeright" : "isdogeleft");
            if (rb) rb->add_force((side + object().forward() + object().up() * 0.5f) * force_step);
            is_step = true;
            is_effect_step = true;
        }
        curr_time_effect_step += delta_time();
    } else if (is_step) {
        curr_time_effect_step += delta_time();
    }
    if (curr_time_effect_step >= max_time_effect_step && is_effect_step) {
        is_step = false;
        is_effect_step = false;
        curr_time_effect_step = 0;
        time_step = rng().range(min_time_step, max_time_step);
    }
}

void Normal_zombie::give_rewards() {
    if (Sound_zombie* s = object().get<Sound_zombie>()) s->sound_zom_die();
    if (gamemanager::instance) gamemanager::instance->curr_quantity -= 1;
    if (Player* p = target_player()) p->curr_hurry += static_cast<float>(meat);
    gamemanager::socre_killed += 1;
    add_to(endgame::kill, 1);
    if (gamemanager::instance) gamemanager::instance->max_score += static_cast<float>(meat);
    add_to(endgame::meat, meat);
    is_give_meat = true;
}

}  // namespace zd
