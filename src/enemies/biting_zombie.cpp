#include "enemies/biting_zombie.h"

#include "platform/anim/animation_controller.h"
#include "platform/physics/physics.h"
#include "platform/scene/fields.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/Player.h"

namespace zd {

namespace {

// The player's body is alone on layer 11; bites sweep nothing else.
constexpr uint32_t kPlayerBodyMask = 2048;

Player* player_on(SceneObject* o) {
    return o ? o->get<Player>() : nullptr;
}

}  // namespace

void biting_zombie::biter_fields(FieldVisitor& v) {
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
    v.field_at_least("dmg", dmg, 0);
}

void biting_zombie::start_body(float hp_offset) {
    pick_material();
    rate_scream = rng().range(min_scream, max_scream);
    find_parts(hp_offset, &object());
}

// The living driver, or the corpse.
void biting_zombie::die() {
    numb_die = enemy_whole(0, 3);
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
    lay_corpse(corpse_height());
}

// Chase when the living player is near or when wounded (a wounded zombie chases from anywhere).
void biting_zombie::ai() {
    if (!Target) return;
    distance = zd::distance(object().position(), Target->position());
    Player* p = target_player();
    const bool player_dead = p && p->isdie;
    const bool chase = (distance < distance_run && !player_dead) || enemy_hp_curr < enemy_hp_max;
    if (chase) {
        const Vec3 t = Target->position();
        object().look_at({t.x, object().position().y, t.z});
        firsttime_scream = time_since_start();
        isrun = true;
        iswalk = false;
        iscan_atk = false;
        chase_timer();
        if (distance < dis_atk) iscan_atk = true;
        if (firsttime_scream - secondtime_scream > rate_scream) {
            roar();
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
void biting_zombie::Control_atk() {
    const int k = enemy_whole(0, 3);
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

void biting_zombie::atking() {
    RayHit hit;
    if (current_scene().physics().sphere_cast(object().position(), 0.2f, object().forward(),
                                              dis_atk, hit, kPlayerBodyMask)) {
        if (Player* p = player_on(hit.object)) p->takedmg(trunc_to_int(dmg));
        bite_landed();
    }
    isatk = false;
    curr_time_atk = 0;
}

// Death is noticed here, in the frame after the hit that emptied the health.
void biting_zombie::showhp() {
    if (enemy_hp_curr <= 0) {
        if (ani) ani->set_int("die_numb", numb_die);
        if (!is_give_meat) give_rewards();
        isdie = true;
        enemy_hp_curr = 0;
        if (ani) ani->set_bool("isdie", true);
        if (hp_object) hp_object->set_active(false);
        // Asked every frame of the corpse; it goes (back to rest, when pooled) 7 s after the death
        // frame.
        end_corpse_after(object(), 7.0f);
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

}  // namespace zd
