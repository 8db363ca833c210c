#include "enemies/Enemy.h"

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

void Enemy::fields(FieldVisitor& v) {
    skeleton_fields(v);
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
    pick_material();
    rate_scream = rng().range(min_scream, max_scream);
    find_parts(2, this_enemy);
    agent = object().get<NavAgent>();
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
    sink_corpse(agent);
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
    // Every roaming zombie asks this every frame: one list, reused, allocates nothing.
    static std::vector<SceneObject*> others;
    current_scene().find_with_tag("enemy", others);
    for (SceneObject* other : others) {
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

// Wander phases run once per frame after the decision; the `dir` left here moves the body in the
// next frame's decision step.
void Enemy::walk_step() {
    debug_log("chay");
}

// Death pays nothing and counts nowhere; the bar shows by the distance of the latest search.
void Enemy::showhp() {
    if (enemy_hp_curr <= 0) {
        is_give_meat = true;
        isdie = true;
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

}  // namespace zd
