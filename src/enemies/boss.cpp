#include "enemies/boss.h"

#include <cmath>

#include "enemies/sound_boss_zombie.h"
#include "platform/anim/animation_controller.h"
#include "platform/physics/physics.h"
#include "platform/scene/fields.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/Player.h"
#include "run/endgame.h"
#include "run/gamemanager.h"

namespace zd {

namespace {

// The player's body is alone on layer 11; bites sweep nothing else.
constexpr uint32_t kPlayerBodyMask = 2048;
// The gorilla's leap: one upward push.
constexpr float kLeapForce = 800;

int whole(int lo, int hi) {
    return enemy_whole(lo, hi);
}

Player* player_on(SceneObject* o) {
    return o ? o->get<Player>() : nullptr;
}

}  // namespace

void boss::fields(FieldVisitor& v) {
    skeleton_fields(v);
    v.field("missing_hp_time", missing_hp_time);
    v.field("missing_hp_second_time", missing_hp_second_time);
    v.field("last_time_dmg_take", last_time_dmg_take);
    v.field("speed_missing_hp_bar", speed_missing_hp_bar);
    v.field("meat", meat);
    v.field("is_give_meat", is_give_meat);
    v.field("min_scream", min_scream);
    v.field("max_scream", max_scream);
    v.field("mate", mate);
    v.field("skin", skin);
    v.field("dis_atk", dis_atk);
    v.field("curr_time_atk", curr_time_atk);
    v.field("time_atk", time_atk);
    v.field("dmg", dmg);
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

// A boss takes the strength of the day it is born on, once.
void boss::start() {
    const int w = gamemanager::wave_power;
    enemy_hp_max += 100.0f * w;
    dmg += w;
    sp += w;
    enemy_hp_curr = enemy_hp_max;
    meat += (meat * w * 10) / 100;

    pick_material();
    rate_scream = rng().range(min_scream, max_scream);
    if (Player* p = current_scene().find_behaviour<Player>()) Target = &p->object();
    if (hp_object) hp_object->set_position(object().position() + Vec3{0, height_offset_hp, 0});
    col = object().get<Collider>();
    rb = object().get<RigidBody>();
    ani = object().get<AnimationController>();
    time_walking = rng().range(min_time_walking, max_time_walking);
    time_skill = rng().range(min_time_skill, max_time_skill);
    debug_log(label(time_skill));
}

void boss::update() {
    cal_numb_boss();
    die();
    showhp();
    missing_hp();
}

// The living driver, or the corpse.
void boss::die() {
    numb_die = whole(0, 3);
    if (!isdie) {
        if (col) col->set_trigger(false);
        run();
        if (Player::instance && !Player::instance->isdie) ai();
        cal_dir();
        tryturn();
        Control_atk();
        cal_walk();
        walk();
        return;
    }
    lay_corpse(0.01f);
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

// Chase when the living player is near or when wounded. Chasing runs the gorilla's leap timer
// down.
void boss::ai() {
    if (!Target) return;
    distance = zd::distance(object().position(), Target->position());
    Player* p = player_on(Target);
    const bool player_dead = p && p->isdie;
    const bool chase = (distance < distance_run && !player_dead) || enemy_hp_curr < enemy_hp_max;
    if (chase) {
        const Vec3 t = Target->position();
        object().look_at({t.x, object().position().y, t.z});
        firsttime_scream = time_since_start();
        isrun = true;
        iswalk = false;
        iscan_atk = false;
        time_skill -= delta_time();
        if (distance < dis_atk) iscan_atk = true;
        if (firsttime_scream - secondtime_scream > rate_scream) {
            if (sound_boss_zombie* s = object().get<sound_boss_zombie>()) s->sound_zom();
            secondtime_scream = time_since_start();
            rate_scream = rng().range(min_scream, max_scream);
        }
    } else {
        if (distance > dis_r1 || player_dead) {
            walk();
            set_horizontal_velocity(dir);
        } else {
            isrun = false;
        }
    }
    if (!chase && ani) ani->set_bool("isrun", false);
}

// The bite timer counts only in reach and keeps its partial count out of reach.
void boss::Control_atk() {
    const int k = whole(0, 3);
    if (!iscan_atk) return;
    curr_time_atk += delta_time();
    if (curr_time_atk >= time_atk) {
        isatk = true;
        if (ani) {
            ani->set_int("numb", k);
            ani->set_trigger("isatk");
        }
        atking();
    }
}

void boss::atking() {
    RayHit hit;
    if (current_scene().physics().sphere_cast(object().position(), 0.2f, object().forward(),
                                              dis_atk, hit, kPlayerBodyMask)) {
        if (Player* p = player_on(hit.object)) p->takedmg(trunc_to_int(dmg));
    }
    isatk = false;
    curr_time_atk = 0;
}

// Death is noticed here, in the frame after the hit that emptied the health.
void boss::showhp() {
    if (enemy_hp_curr <= 0) {
        if (ani) ani->set_int("die_numb", numb_die);
        if (!is_give_meat) give_rewards();
        isdie = true;
        enemy_hp_curr = 0;
        if (ani) ani->set_bool("isdie", true);
        if (hp_object) hp_object->set_active(false);
        // A second request keeps the first time, so the corpse goes 7 s after the death frame.
        current_scene().destroy(&object(), 7.0f);
        return;
    }
    if (hp_object) {
        if (distance >= 8 && enemy_hp_curr >= enemy_hp_max)
            hp_object->set_active(false);
        else if (distance < 8 && enemy_hp_curr < enemy_hp_max)
            hp_object->set_active(true);
    }
    face_hp_bar();
}

void boss::give_rewards() {
    if (sound_boss_zombie* s = object().get<sound_boss_zombie>()) s->sound_zom_die();
    if (gamemanager::instance) gamemanager::instance->curr_quantity_boss -= 1;
    if (Player* p = player_on(Target)) p->curr_hurry += static_cast<float>(meat);
    gamemanager::socre_killed += 1;
    endgame::kill_boss += 1;
    if (gamemanager::instance) gamemanager::instance->max_score += static_cast<float>(meat);
    endgame::meat += meat;
    is_give_meat = true;
}

// Hits land at once; their effects (chase, bars, death, a rage) follow through the next frame.
// A boss writes no health line to the log.
void boss::takedmg(int dmg) {
    enemy_hp_curr -= static_cast<float>(dmg);
    endgame::dmg += dmg;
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
