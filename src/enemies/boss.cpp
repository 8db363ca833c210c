#include "enemies/boss.h"

#include "enemies/sound_boss_zombie.h"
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

namespace {

// The gorilla's leap: one upward push.
constexpr float kLeapForce = 800;

}  // namespace

void boss::fields(FieldVisitor& v) {
    biter_fields(v);
    v.field("height_offset_hp", height_offset_hp);
    v.field("numb_boss", numb_boss);
    v.field("curr_time_special_atk", curr_time_special_atk);
    v.field("max_time_special_atk", max_time_special_atk);
    v.field("is_special_atk", is_special_atk);
    v.field("bomb", bomb);
    v.field("max_time_skill", max_time_skill);
    v.field("min_time_skill", min_time_skill);
    v.field("time_skill", time_skill);
    v.field("is_use_skill", is_use_skill);
    v.field("count_bomb", count_bomb);
    v.field("rage_rate_speed", rage_rate_speed);
}

void boss::methods(MethodVisitor& v) {
    v.method("gorilla_rage", [this] { gorilla_rage(); });
}

// A boss takes the strength of the day it is born on, once, at its early creation, before any
// contact can reach it (as a zombie does).
void boss::awake() {
    const int w = gamemanager::wave_power;
    enemy_hp_max += 100.0f * w;
    dmg += static_cast<float>(w);
    sp += w;
    enemy_hp_curr = enemy_hp_max;
    add_to(meat, int64_t{meat} * w * 10 / 100);
}

void boss::start() {
    start_body(height_offset_hp);
    time_skill = rng().range(min_time_skill, max_time_skill);
    debug_log(label(time_skill));
}

void boss::update() {
    cal_numb_boss();
    die();
    showhp();
    missing_hp();
}

// A gorilla in its leap gets no run velocity; its "isrun" stays raised.
void boss::run() {
    if (!isrun) {
        dir = {0, rb ? rb->velocity().y : 0.0f, 0};
        if (ani) ani->set_bool("isrun", false);
        return;
    }
    if (ani) ani->set_bool("isrun", true);
    if (numb_boss != 2 || !is_special_atk) {
        dir = object().forward() * (0.02f * sp);
        set_horizontal_velocity(dir);
        debug_log(numb_boss == 2 ? "walk" : "walk2");
    }
}

// Chasing runs the gorilla's leap timer down.
void boss::chase_timer() {
    time_skill -= delta_time();
}

void boss::roar() {
    if (sound_boss_zombie* s = object().get<sound_boss_zombie>()) s->sound_zom();
}

void boss::give_rewards() {
    if (sound_boss_zombie* s = object().get<sound_boss_zombie>()) s->sound_zom_die();
    if (gamemanager::instance) gamemanager::instance->curr_quantity_boss -= 1;
    if (Player* p = target_player()) p->curr_hurry += static_cast<float>(meat);
    gamemanager::socre_killed += 1;
    add_to(endgame::kill_boss, 1);
    if (gamemanager::instance) gamemanager::instance->max_score += static_cast<float>(meat);
    add_to(endgame::meat, meat);
    is_give_meat = true;
}

// Hits land at once; their effects (chase, bars, death, a rage) follow through the next frame.
// A boss writes no health line to the log.
void boss::takedmg(int dmg) {
    enemy_hp_curr -= static_cast<float>(dmg);
    add_to(endgame::dmg, dmg);
}

// ---- the rage -------------------------------------------------------------------------------

void boss::cal_numb_boss() {
    switch (numb_boss) {
        case 1:
            piggy_rage();
            break;
        case 2:
            gorilla_rage2();
            break;
        case 3:
            foxy_rage();
            break;
        default:
            break;
    }
}

// The blast is left to itself once placed: it hurts, sounds and removes itself.
void boss::set_off_bomb() {
    current_scene().instantiate(bomb, object().position(), Quat::euler(-90, 0, 0));
}

// At half health (the dead included) the piggy enrages; one blast when the delay has run.
void boss::piggy_rage() {
    const float half = 0.5f * enemy_hp_max;
    if (enemy_hp_curr > 0 && enemy_hp_curr > half) {
        if (is_special_atk) curr_time_special_atk += delta_time();
    } else {
        if (!is_special_atk) {
            if (ani) ani->set_trigger("is_rage");
            if (sound_boss_zombie* s = object().get<sound_boss_zombie>()) s->sound_piggy();
            isatk = false;
            curr_time_atk = 0;
            is_special_atk = true;
        }
        curr_time_special_atk += delta_time();
    }
    if (curr_time_special_atk >= max_time_special_atk && count_bomb == 0) {
        set_off_bomb();
        is_special_atk = false;
        count_bomb += 1;
    }
}

// Chasing uses up the leap timer: a roar, a leap, and after the delay a blast where it is.
void boss::gorilla_rage2() {
    if (time_skill <= 0) {
        is_use_skill = true;
        isrun = false;
        if (!is_special_atk) {
            if (ani) ani->set_trigger("is_rage");
            if (sound_boss_zombie* s = object().get<sound_boss_zombie>()) s->sound_gorilla();
            isatk = false;
            curr_time_atk = 0;
            if (rb) rb->add_force(object().up() * kLeapForce);
            is_special_atk = true;
            time_skill = rng().range(min_time_skill, max_time_skill);
            debug_log(label(time_skill));
        }
    }
    if (is_special_atk) curr_time_special_atk += delta_time();
    if (curr_time_special_atk >= max_time_special_atk && is_use_skill) {
        set_off_bomb();
        isatk = false;
        is_special_atk = false;
        is_use_skill = false;
        curr_time_special_atk = 0;
    }
}

// Having lost 5% of its health the foxy enrages once; when the delay has run it is faster and
// bites twice as often for good.
void boss::foxy_rage() {
    const float threshold = 0.95f * enemy_hp_max;
    if (enemy_hp_curr <= threshold) {
        if (is_special_atk) {
            curr_time_special_atk += delta_time();
        } else if (count_bomb == 0) {  // once calm for good, it never enrages again
            if (sound_boss_zombie* s = object().get<sound_boss_zombie>()) s->sound_foxy();
            if (ani) ani->set_trigger("is_rage");
            isatk = false;
            curr_time_atk = 0;
            is_special_atk = true;
            curr_time_special_atk += delta_time();
        }
    } else if (is_special_atk) {
        curr_time_special_atk += delta_time();
    }
    if (curr_time_special_atk >= max_time_special_atk && count_bomb == 0) {
        count_bomb = 1;
        is_special_atk = false;
        sp *= rage_rate_speed;
        time_atk *= 0.5f;
    }
}

void boss::gorilla_rage() {
    const float half = 0.5f * enemy_hp_max;
    if ((enemy_hp_curr <= half || enemy_hp_curr <= 0) && count_bomb == 0) {
        isrun = false;
        if (!is_special_atk) {
            if (ani) ani->set_trigger("is_rage");
            isatk = false;
            curr_time_atk = 0;
            if (rb) rb->add_force(object().up() * kLeapForce);
            is_special_atk = true;
        }
    }
    if (is_special_atk) curr_time_special_atk += delta_time();
    if (curr_time_special_atk >= max_time_special_atk && count_bomb == 0) {
        set_off_bomb();
        is_special_atk = false;
        count_bomb += 1;
    }
}

}  // namespace zd
