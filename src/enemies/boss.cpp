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

// A whole number from lo to hi, both included.
int whole(int lo, int hi) {
    return rng().range(lo, hi + 1);
}

Player* player_on(SceneObject* o) {
    return o ? o->get<Player>() : nullptr;
}

}  // namespace

void boss::fields(FieldVisitor& v) {
    v.field("isrun", isrun);
    v.field("sp", sp);
    v.field("time_turning", time_turning);
    v.field("min_time_turing", min_time_turing);
    v.field("max_time_turing", max_time_turing);
    v.field("is_turing", is_turing);
    v.field("min_y_turn", min_y_turn);
    v.field("max_y_turn", max_y_turn);
    v.field("ran", ran);
    v.field("distance_run", distance_run);
    v.field("first_circle", first_circle);
    v.field("iswalk", iswalk);
    v.field("time_walking", time_walking);
    v.field("min_time_walking", min_time_walking);
    v.field("max_time_walking", max_time_walking);
    v.field("walk_or_indle", walk_or_indle);
    v.field("sp_walking", sp_walking);
    v.field("hp", hp);
    v.field("hp_object", hp_object);
    v.field("enemy_hp_max", enemy_hp_max);
    v.field("enemy_hp_curr", enemy_hp_curr);
    v.field("img_hpbar", img_hpbar);
    v.field("isdie", isdie);
    v.field("image_missing_hp_bar", image_missing_hp_bar);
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

    if (SkinnedMesh* body = skin ? skin->get<SkinnedMesh>() : nullptr; body && !mate.empty())
        body->material = mate[rng().range(0, static_cast<int>(mate.size()))];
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

void boss::set_horizontal_velocity(Vec3 v) {
    if (!rb) return;
    rb->set_velocity({v.x, rb->velocity().y, v.z});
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
    if (col) col->set_trigger(true);
    if (ani) {
        ani->set_bool("isrun", false);
        ani->set_bool("iswalk", false);
    }
    sp_walking = 0;
    sp = 0;
    if (rb) rb->set_velocity({});
    if (col) {
        col->set_height(0.01f);
        col->set_center({0.1f, 0.1f, 0.1f});
    }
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

// Wander phases: idle or walk along the facing. The first phase's length comes from the
// template, every later one lasts 3 to 8 s.
void boss::walk() {
    if (time_walking > 0) {
        time_walking -= delta_time();
        if (walk_or_indle < 5) {
            iswalk = false;
            dir.x = 0;
            dir.z = 0;
        } else {
            iswalk = true;
            dir = object().forward() * (0.02f * sp_walking);
        }
    } else if (time_walking < 0) {
        walk_or_indle = whole(0, 10);
        time_walking = rng().range(3.0f, 8.0f);
    }
}

void boss::cal_walk() {
    if (ani) ani->set_bool("iswalk", iswalk);
}

// A new target heading once the counted time passes this frame's fresh draw of the interval;
// turning starts after the second heading.
void boss::cal_dir() {
    count_time_turing = rng().range(min_time_turing, max_time_turing);
    if (time_turning <= count_time_turing) {
        time_turning += delta_time();
        if (first_circle >= 2) is_turing = true;
    } else {
        first_circle += 1;
        ran = static_cast<float>(trunc_to_int(rng().range(min_y_turn, max_y_turn)));
        is_turing = false;
        time_turning = 0;
    }
}

// One degree per frame toward the target heading by numeric difference, never across 0.
void boss::tryturn() {
    if (!is_turing) return;
    const Vec3 e = object().euler_angles();
    // The yaw read back from the rotation carries float noise (125.99998 for 126); a thousandth
    // of a degree absorbs it, so whole-degree steps stay on whole degrees.
    float yaw = std::round(e.y * 1000.0f) / 1000.0f;
    if (yaw >= 360.0f) yaw -= 360.0f;
    const float y = static_cast<float>(trunc_to_int(yaw));
    if (ran > y)
        object().set_euler_angles({e.x, yaw + 1.0f, e.z});
    else if (ran < y)
        object().set_euler_angles({e.x, yaw - 1.0f, e.z});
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
    if (Target) vec_look = Target->position();
    if (hp_object) hp_object->look_at(vec_look);
    if (img_hpbar) {
        const float ratio = enemy_hp_curr / enemy_hp_max;
        img_hpbar->fill_amount = ratio;
        img_hpbar->color = {1, ratio, 1, 1};
    }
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

// The trailing bar: at most one step per 0.1 s, snapping to the health once they round alike.
void boss::missing_hp() {
    if (image_missing_hp_bar) image_missing_hp_bar->fill_amount = missing_hp_time / enemy_hp_max;
    const float now = time_since_start();
    if (!(now > last_time_dmg_take + 0.1f)) return;
    missing_hp_second_time = enemy_hp_curr;
    if (enemy_hp_curr < missing_hp_time) {
        missing_hp_time -= speed_missing_hp_bar * delta_time();
    } else if (enemy_hp_curr > missing_hp_time) {
        missing_hp_time += speed_missing_hp_bar * delta_time();
    } else {
        last_time_dmg_take = now;
        return;
    }
    if (round_half_even(missing_hp_time) == round_half_even(missing_hp_second_time))
        missing_hp_time = missing_hp_second_time;
    last_time_dmg_take = now;
}

// Hits land at once; their effects (chase, bars, death, a rage) follow through the next frame.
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
