#include "enemies/enemy_skeleton.h"

#include <cmath>

#include "platform/anim/animation_controller.h"
#include "platform/physics/physics.h"
#include "platform/scene/fields.h"
#include "platform/scene/nav_agent.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/Player.h"
#include "run/endgame.h"
#include "run/saturating.h"

namespace zd {

int enemy_whole(int lo, int hi) {
    return rng().range(lo, hi + 1);
}

void enemy_skeleton::skeleton_fields(FieldVisitor& v) {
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
    v.field_at_least("hp", hp, 0);
    v.field("hp_object", hp_object);
    v.field_at_least("enemy_hp_max", enemy_hp_max, 0);
    v.field("enemy_hp_curr", enemy_hp_curr);
    v.field("img_hpbar", img_hpbar);
    v.field("isdie", isdie);
    v.field("image_missing_hp_bar", image_missing_hp_bar);
}

void enemy_skeleton::pick_material() {
    if (SkinnedMesh* body = skin ? skin->get<SkinnedMesh>() : nullptr; body && !mate.empty())
        body->material = mate[rng().range(0, static_cast<int>(mate.size()))];
}

void enemy_skeleton::find_parts(float hp_offset, SceneObject* body) {
    if (Player* p = current_scene().find_behaviour<Player>()) {
        Target = &p->object();
        target_player_ = p;
    }
    if (hp_object) hp_object->set_position(object().position() + Vec3{0, hp_offset, 0});
    col = object().get<Collider>();
    rb = body ? body->get<RigidBody>() : nullptr;
    ani = body ? body->get<AnimationController>() : nullptr;
    time_walking = rng().range(min_time_walking, max_time_walking);
}

void enemy_skeleton::set_horizontal_velocity(Vec3 v) {
    if (!rb) return;
    rb->set_velocity({v.x, rb->velocity().y, v.z});
}

// A new target heading once the counted time passes this frame's fresh draw of the interval;
// turning starts after the second heading.
void enemy_skeleton::cal_dir() {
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
void enemy_skeleton::tryturn() {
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

// Wander phases: idle or walk along the facing. The first phase's length comes from the
// template, every later one lasts 3 to 8 s.
void enemy_skeleton::walk() {
    if (time_walking > 0) {
        time_walking -= delta_time();
        if (walk_or_indle < 5) {
            iswalk = false;
            idle_step();
        } else {
            iswalk = true;
            dir = object().forward() * (0.02f * sp_walking);
            walk_step();
        }
    } else if (time_walking < 0) {
        walk_or_indle = enemy_whole(0, 10);
        time_walking = rng().range(3.0f, 8.0f);
    }
}

void enemy_skeleton::idle_step() {
    dir.x = 0;
    dir.z = 0;
}

void enemy_skeleton::cal_walk() {
    if (ani) ani->set_bool("iswalk", iswalk);
}

// A hidden bar is not turned: every caller shows or hides it first, and one shown again is turned
// before it is drawn.
void enemy_skeleton::face_hp_bar() {
    if (Target) vec_look = Target->position();
    if (hp_object && hp_object->active_in_hierarchy()) hp_object->look_at(vec_look);
    if (img_hpbar) {
        const float ratio = enemy_hp_curr / enemy_hp_max;
        img_hpbar->fill_amount = ratio;
        img_hpbar->color = {1, ratio, 1, 1};
    }
}

void enemy_skeleton::lay_corpse(float height) {
    if (col) col->set_trigger(true);
    if (ani) {
        ani->set_bool("isrun", false);
        ani->set_bool("iswalk", false);
    }
    sp_walking = 0;
    sp = 0;
    if (rb) rb->set_velocity({});
    if (col) {
        col->set_height(height);
        col->set_center({0.1f, 0.1f, 0.1f});
    }
}

void enemy_skeleton::sink_corpse(NavAgent* agent) {
    if (ani) ani->set_bool("isdead", true);
    lay_corpse(0.1f);
    if (agent) {
        agent->height = 0.1f;
        if (agent->base_offset >= -0.75f) agent->base_offset -= 0.01f;
    }
}

// The trailing bar: at most one step per 0.1 s, snapping to the health once they round alike.
void enemy_skeleton::missing_hp() {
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

// Hits land at once; their effects (chase, bars, death) follow through the next frame.
void enemy_skeleton::takedmg(int dmg) {
    enemy_hp_curr -= static_cast<float>(dmg);
    debug_log(label(hp));
    add_to(endgame::dmg, dmg);
}

}  // namespace zd
