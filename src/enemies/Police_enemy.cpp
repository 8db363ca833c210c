#include "enemies/Police_enemy.h"

#include <cmath>

#include "menu/manager_money.h"
#include "platform/anim/animation_controller.h"
#include "platform/physics/physics.h"
#include "platform/scene/fields.h"
#include "platform/scene/nav_agent.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/Player.h"
#include "run/endgame.h"
#include "run/gamemanager.h"
#include "run/prefs_keys.h"

namespace zd {

namespace {

// A whole number from lo to hi, both included.
int whole(int lo, int hi) {
    return rng().range(lo, hi + 1);
}

Player* player_on(SceneObject* o) {
    return o ? o->get<Player>() : nullptr;
}

}  // namespace

void Police_enemy::fields(FieldVisitor& v) {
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
    if (SkinnedMesh* body = skin ? skin->get<SkinnedMesh>() : nullptr; body && !mate.empty())
        body->material = mate[rng().range(0, static_cast<int>(mate.size()))];
    if (Player* p = current_scene().find_behaviour<Player>()) Target = &p->object();
    if (hp_object) hp_object->set_position(object().position() + Vec3{0, 2, 0});
    col = object().get<Collider>();
    rb = this_enemy ? this_enemy->get<RigidBody>() : nullptr;
    ani = this_enemy ? this_enemy->get<AnimationController>() : nullptr;
    agent = object().get<NavAgent>();
    time_walking = rng().range(min_time_walking, max_time_walking);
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
    if (ani) ani->set_bool("isdead", true);
    if (col) col->set_trigger(true);
    if (ani) {
        ani->set_bool("isrun", false);
        ani->set_bool("iswalk", false);
    }
    sp_walking = 0;
    sp = 0;
    if (rb) rb->set_velocity({});
    if (col) {
        col->set_height(0.1f);
        col->set_center({0.1f, 0.1f, 0.1f});
    }
    if (agent) {
        agent->height = 0.1f;
        if (agent->base_offset >= -0.75f) agent->base_offset -= 0.01f;
    }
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
    Player* p = player_on(Target);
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
        isrun = false;
        walk();
        if (ani) ani->set_bool("isrun", false);
        is_turing = false;
    }
}

// Wander phases; a walking phase moves the body itself, an idle one leaves it alone.
void Police_enemy::walk() {
    if (time_walking > 0) {
        time_walking -= delta_time();
        if (walk_or_indle < 5) {
            iswalk = false;
            dir = {};
        } else {
            iswalk = true;
            dir = object().forward() * (0.02f * sp_walking);
            if (rb) rb->set_velocity(dir);
        }
    } else if (time_walking < 0) {
        walk_or_indle = whole(0, 10);
        time_walking = rng().range(3.0f, 8.0f);
    }
}

void Police_enemy::cal_walk() {
    if (ani) ani->set_bool("iswalk", iswalk);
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

// One degree per frame toward the target heading by numeric difference, never across 0.
void Police_enemy::tryturn() {
    if (!is_turing) return;
    const Vec3 e = object().euler_angles();
    // A thousandth of a degree absorbs the float noise of the yaw read back from the rotation.
    float yaw = std::round(e.y * 1000.0f) / 1000.0f;
    if (yaw >= 360.0f) yaw -= 360.0f;
    const float y = static_cast<float>(trunc_to_int(yaw));
    if (ran > y)
        object().set_euler_angles({e.x, yaw + 1.0f, e.z});
    else if (ran < y)
        object().set_euler_angles({e.x, yaw - 1.0f, e.z});
}

// Death is noticed here, in the frame after the hit that emptied the health. No cry, no score.
void Police_enemy::showhp() {
    if (enemy_hp_curr <= 0) {
        if (!is_give_meat) give_rewards();
        isdie = true;
        enemy_hp_curr = 0;
        if (hp_object) hp_object->set_active(false);
        // A second request keeps the first time, so the corpse goes 7 s after the death frame.
        current_scene().destroy(&object(), 7.0f);
        return;
    }
    if (hp_object) hp_object->set_active(distance < 8);
    if (Target) vec_look = Target->position();
    if (hp_object) hp_object->look_at(vec_look);
    if (img_hpbar) {
        const float ratio = enemy_hp_curr / enemy_hp_max;
        img_hpbar->fill_amount = ratio;
        img_hpbar->color = {1, ratio, 1, 1};
    }
}

// The meat is paid into the wallet as the store holds it: a run started straight in a map has
// never loaded the wallet, and adding to an empty mirror would store over the savings.
void Police_enemy::give_rewards() {
    if (Player* p = player_on(Target)) p->curr_hurry += static_cast<float>(meat);
    gamemanager::socre_killed += 1;
    endgame::kill += 1;
    endgame::meat += meat;
    manager_money::money = prefs().get_int(prefs_keys::money);
    manager_money::money += meat;
    if (gamemanager::instance) gamemanager::instance->curr_quantity -= 1;
    prefs().set_int(prefs_keys::money, manager_money::money);
    is_give_meat = true;
}

// The trailing bar: at most one step per 0.1 s, snapping to the health once they round alike.
void Police_enemy::missing_hp() {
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

void Police_enemy::takedmg(int dmg) {
    enemy_hp_curr -= static_cast<float>(dmg);
    debug_log(label(hp));
    endgame::dmg += dmg;
}

}  // namespace zd
