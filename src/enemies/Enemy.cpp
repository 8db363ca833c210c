#include "enemies/Enemy.h"

#include <cmath>

#include "enemies/enemy_sound.h"
#include "platform/anim/animation_controller.h"
#include "platform/physics/physics.h"
#include "platform/scene/fields.h"
#include "platform/scene/nav_agent.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/Player.h"
#include "run/endgame.h"

namespace zd {

namespace {

// A whole number from lo to hi, both included.
int whole(int lo, int hi) {
    return rng().range(lo, hi + 1);
}

}  // namespace

void Enemy::fields(FieldVisitor& v) {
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
    v.field("is_give_meat", is_give_meat);
    v.field("min_scream", min_scream);
    v.field("max_scream", max_scream);
    v.field("mate", mate);
    v.field("skin", skin);
    v.field("this_enemy", this_enemy);
}

// Its health is the template's on every day: nothing is raised here.
void Enemy::start() {
    if (SkinnedMesh* body = skin ? skin->get<SkinnedMesh>() : nullptr; body && !mate.empty())
        body->material = mate[rng().range(0, static_cast<int>(mate.size()))];
    rate_scream = rng().range(min_scream, max_scream);
    if (Player* p = current_scene().find_behaviour<Player>()) Target = &p->object();
    if (hp_object) hp_object->set_position(object().position() + Vec3{0, 2, 0});
    col = object().get<Collider>();
    rb = this_enemy ? this_enemy->get<RigidBody>() : nullptr;
    ani = this_enemy ? this_enemy->get<AnimationController>() : nullptr;
    agent = object().get<NavAgent>();
    time_walking = rng().range(min_time_walking, max_time_walking);
}

void Enemy::update() {
    die();
    showhp();
    missing_hp();
}

// The living driver (the player's state plays no part), or the sinking corpse.
void Enemy::die() {
    if (!isdie) {
        if (col) col->set_trigger(false);
        run();
        cal_dir();
        tryturn();
        ai();
        walk();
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

// The body is left to the next decision step.
void Enemy::run() {
    if (isrun) {
        if (ani) ani->set_bool("isrun", true);
        dir = object().forward() * (0.02f * sp);
    } else {
        if (ani) ani->set_bool("isrun", false);
    }
}

// Any zombie within the chase radius sets it running for good; nothing stops the run.
void Enemy::ai() {
    if (rb) rb->set_velocity(dir);
    for (SceneObject* other : current_scene().find_with_tag("enemy")) {
        distance = zd::distance(object().position(), other->position());
        if (distance < distance_run) {
            firsttime_scream = time_since_start();
            isrun = true;
            iswalk = false;
            if (firsttime_scream - secondtime_scream > rate_scream) {
                if (enemy_sound* s = object().get<enemy_sound>()) s->sound_scream_enemy();
                secondtime_scream = time_since_start();
                rate_scream = rng().range(min_scream, max_scream);
            }
        }
    }
}

// Wander phases, once per frame after the decision; the `dir` left here moves the body in the
// next frame's decision step.
void Enemy::walk() {
    if (time_walking > 0) {
        time_walking -= delta_time();
        if (walk_or_indle < 5) {
            iswalk = false;
            dir.x = 0;
            dir.z = 0;
        } else {
            iswalk = true;
            dir = object().forward() * (0.02f * sp_walking);
            debug_log("chay");
        }
    } else if (time_walking < 0) {
        walk_or_indle = whole(0, 10);
        time_walking = rng().range(3.0f, 8.0f);
    }
}

void Enemy::cal_walk() {
    if (ani) ani->set_bool("iswalk", iswalk);
}

// A new target heading once the counted time passes this frame's fresh draw of the interval;
// turning starts after the second heading.
void Enemy::cal_dir() {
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
void Enemy::tryturn() {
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

// Death pays nothing and counts nowhere; the bar shows by the distance of the latest search.
void Enemy::showhp() {
    if (enemy_hp_curr <= 0) {
        is_give_meat = true;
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

// The trailing bar: at most one step per 0.1 s, snapping to the health once they round alike.
void Enemy::missing_hp() {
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

void Enemy::takedmg(int dmg) {
    enemy_hp_curr -= static_cast<float>(dmg);
    debug_log(label(hp));
    endgame::dmg += dmg;
}

}  // namespace zd
