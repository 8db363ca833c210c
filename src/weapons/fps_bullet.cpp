#include "weapons/fps_bullet.h"

#include <limits>

#include "platform/physics/physics.h"
#include "platform/services.h"
#include "progress/prefs_keys.h"
#include "progress/stored_ranges.h"
#include "weapons/effect_pool.h"
#include "weapons/targets.h"

namespace zd {

void fps_bullet::fields(FieldVisitor& v) {
    v.field("time_fire", time_fire);
    v.field("time_life", time_life);
    v.field("dmg", dmg);
    v.field("partical_hit", partical_hit);
    v.field("partical_light", partical_light);
    v.field("hit_time", hit_time);
    v.field("max_hit_time", max_hit_time);
}

// The most impact effects a fight has shown at once, with room to spare: a bullet shows one at
// the point ahead on every frame of its flight, so a burst into the ground shows a hundred sparks.
constexpr int kHitCopies = 24, kSparkCopies = 160;

void fps_bullet::awake() {
    if (RigidBody* rb = object().get<RigidBody>()) rb->set_continuous(true);
    apply_upgrade();
    keep_pooled(object().scene(), partical_hit, kHitCopies);
    keep_pooled(object().scene(), partical_light, kSparkCopies);
}

// The bullet damage upgrade (a percentage) raises the damage of each bullet object once, when it
// is made; a pooled bullet keeps that damage for every flight.
void fps_bullet::apply_upgrade() {
    if (upgraded_) return;
    upgraded_ = true;
    int u = prefs_keys::read_progress(prefs(), prefs_keys::dmg_bullet);
    // Only the bonus is cut to a whole number: dmg 25 with an upgrade of 10 adds 2, not 2.5, and
    // gives 27.
    dmg += static_cast<float>(trunc_to_int(dmg * static_cast<float>(u) / 100.0f));
    debug_log(label(dmg));
}

void fps_bullet::on_active_changed(bool active) {
    if (active) on_fired();
}

void fps_bullet::on_fired() {
    hit_time = max_hit_time;
    time_fire = time_since_start();
}

void fps_bullet::update() {
    check_blood();
    if (time_since_start() - time_fire >= time_life) object().set_active(false);
}

// An impact effect where the path ahead meets a zombie, the ground or scenery.
void fps_bullet::check_blood() {
    if (!object().active_in_hierarchy()) return;
    Scene& scene = object().scene();
    RayHit hit;
    if (!scene.physics().raycast(object().position(), object().forward(),
                                 std::numeric_limits<float>::infinity(), hit))
        return;
    debug_log("qua1");
    if (!hit.object) return;
    const std::string& tag = hit.object->tag;
    const ObjectTemplate* effect = nullptr;
    if (tag == "enemy")
        effect = &partical_hit;
    else if (tag == "ground" || tag == "object" || tag == "object_atk")
        effect = &partical_light;
    else
        return;
    debug_log("qua2");
    Vec3 angles{static_cast<float>(rng().range(0, 360)), static_cast<float>(rng().range(0, 360)),
                static_cast<float>(rng().range(0, 360))};
    show_pooled(scene, *effect, hit.point, Quat::euler(angles), 1);
}

void fps_bullet::check_hit_time() {
    // With a max_hit_time of 3 the count runs 3, 2, 1, 0, so the third hit ends the flight.
    if (hit_time <= 0) {
        object().set_active(false);
        hit_time = max_hit_time;
    }
}

void fps_bullet::on_trigger_enter(const Contact& c) {
    SceneObject* other = c.other;
    // One physics step can bring several contacts; those that come after the bullet was
    // deactivated must not deal damage.
    if (!exists(other) || !object().active_in_hierarchy()) return;
    const std::string& tag = other->tag;
    if (tag == "Untagged" || tag == "object" || tag == "object_atk") {
        cue_sound_hit_object();
        hit_time -= 1;
    }
    if (tag == "ground") {
        cue_sound_hit_ground();
        // The ground ends the flight whatever hits are left. check_blood must run before
        // check_hit_time, since it does nothing for an inactive bullet.
        hit_time = 0;
        check_blood();
    }
    if (is_enemy_tag(other)) {
        cue_sound_hit();
        hit_enemies(other, trunc_to_int(dmg));
        hit_time -= 1;
    }
    check_hit_time();
    debug_log(label(hit_time));
}

}  // namespace zd
