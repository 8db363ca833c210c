// Police and roaming zombies for the run's tiny test scenes: figures with a capsule body, an
// animator, a navigation agent, a voice and a floating bar; the police carry a gun that fires
// bullets with a muzzle flash.
#pragma once

#include <string>

#include "enemies/Enemy.h"
#include "enemies/Police_enemy.h"
#include "enemies/bullet.h"
#include "enemies/enemy_sound.h"
#include "enemies/weapon.h"
#include "platform/scene/nav_agent.h"
#include "run/run_fixture.h"

namespace zd::test {

// The numbers of one police or roaming kind. Heading changes are pushed out of reach and wander
// phases idle in place, so a test sees only what it switches on.
struct PoliceKind {
    float enemy_hp = 100;
    int meat = 20;
    float sp = 100;  // 2 m/s
    float sp_walking = 0;
    float distance_run = 15;
    float range_atk = 6;
    float rate_fire = 0.5f;
    float bullet_speed = 30;
    int bullet_dmg = 7;
    float min_scream = 1000, max_scream = 1000;
    float min_time_turing = 1000, max_time_turing = 1000;
    float min_y_turn = 0, max_y_turn = 0;
    float min_time_walking = 2, max_time_walking = 2;
    std::string tag = "police";
};

namespace detail {

// The parts both kinds share; returns the bar's two images through the out references.
inline SceneObject& figure(SceneObject& root, const PoliceKind& k, const char* rig, UiImage*& fill,
                           UiImage*& trail) {
    Scene& s = root.scene();
    root.tag = k.tag;
    Collider::add_capsule(root, 0.35f, 1.8f);
    auto& body = root.add<RigidBody>();
    body.set_mass(70);
    body.set_freeze_rotation(true);
    root.add<AnimationController>().rig = rig;
    root.add<NavAgent>();
    auto& voice = root.add<enemy_sound>();
    voice.sound = &root.add<AudioSource>();
    voice.sound_gun = {AudioClip{"shot_police"}};
    voice.sound_scream = {AudioClip{"scream_1"}};
    SceneObject& skin = s.create("body", &root);
    skin.add<SkinnedMesh>().mesh = rig;
    SceneObject& bar = s.create("hp_bar", &root);
    bar.add<UiRect>().world_space = true;
    bar.set_active(false);
    SceneObject& t = s.create("trail", &bar);
    t.add<UiRect>();
    trail = &t.add<UiImage>();
    SceneObject& f = s.create("fill", &bar);
    f.add<UiRect>();
    fill = &f.add<UiImage>();
    return skin;
}

template <class T>
void tune(T& e, const PoliceKind& k) {
    e.enemy_hp_max = e.enemy_hp_curr = k.enemy_hp;
    e.sp = k.sp;
    e.sp_walking = k.sp_walking;
    e.distance_run = k.distance_run;
    e.min_time_turing = k.min_time_turing;
    e.max_time_turing = k.max_time_turing;
    e.min_y_turn = k.min_y_turn;
    e.max_y_turn = k.max_y_turn;
    e.min_time_walking = k.min_time_walking;
    e.max_time_walking = k.max_time_walking;
    e.speed_missing_hp_bar = 50;
    e.mate = {Material{"uniform_blue", {0.2f, 0.25f, 0.5f, 1}},
              Material{"uniform_dark", {0.1f, 0.1f, 0.2f, 1}}};
    e.this_enemy = &e.object();
    e.hp_object = e.object().find_child("hp_bar");
}

}  // namespace detail

inline ObjectTemplate police_bullet_template(int dmg) {
    return ObjectTemplate("police_bullet", [dmg](SceneObject& root) {
        Collider::add_sphere(root, 0.1f).set_trigger(true);
        root.add<RigidBody>().set_use_gravity(false);
        root.add<bullet>().dmg = dmg;
    });
}

inline ObjectTemplate police_flash_template() {
    return ObjectTemplate("police_flash", [](SceneObject& root) {
        root.tag = "flash";
        root.add<Light>();
    });
}

// A police figure facing +z with its gun in the right hand, the muzzle well clear of its body.
inline ObjectTemplate police_template(const PoliceKind& k) {
    return ObjectTemplate("police", [k](SceneObject& root) {
        UiImage *fill = nullptr, *trail = nullptr;
        SceneObject& skin = detail::figure(root, k, "police", fill, trail);
        auto& p = root.add<Police_enemy>();
        detail::tune(p, k);
        p.meat = k.meat;
        p.range_atk = k.range_atk;
        p.skin = &skin;
        p.img_hpbar = fill;
        p.image_missing_hp_bar = trail;
        SceneObject& gun = root.scene().create("gun", &root);
        gun.set_local_position({0.25f, 0.4f, 0.4f});
        SceneObject& muzzle = root.scene().create("muzzle", &gun);
        muzzle.set_local_position({0, 0, 0.4f});
        auto& w = gun.add<weapon>();
        w.holder = &root;
        w.headgun = &muzzle;
        w.rate_fire = k.rate_fire;
        w.bullet_speed = k.bullet_speed;
        w.bullet = police_bullet_template(k.bullet_dmg);
        w.fire_light = police_flash_template();
    });
}

// A roaming zombie; its tag is the kind's (the default "police" is not a roaming tag, so give
// "enemy" or "Untagged").
inline ObjectTemplate roaming_template(const PoliceKind& k) {
    return ObjectTemplate("roaming_zombie", [k](SceneObject& root) {
        UiImage *fill = nullptr, *trail = nullptr;
        SceneObject& skin = detail::figure(root, k, "zombie", fill, trail);
        auto& e = root.add<Enemy>();
        detail::tune(e, k);
        e.min_scream = k.min_scream;
        e.max_scream = k.max_scream;
        e.missing_hp_time = k.enemy_hp;
        e.skin = &skin;
        e.img_hpbar = fill;
        e.image_missing_hp_bar = trail;
    });
}

// A run with a director that spawns nothing and never ends its first rest.
inline RunWorld quiet_police_run() {
    return RunWorld(quiet_run_options());
}

inline Police_enemy& add_police(RunWorld& w, Vec3 at, const PoliceKind& k = {}) {
    return *w.s->instantiate(police_template(k), at)->get<Police_enemy>();
}

inline Enemy& add_roaming(RunWorld& w, Vec3 at, PoliceKind k = {}) {
    return *w.s->instantiate(roaming_template(k), at)->get<Enemy>();
}

// A bare object with a tag and a trigger sphere, standing where it is put.
inline SceneObject& add_marker(RunWorld& w, const std::string& tag, Vec3 at) {
    SceneObject& o = w.s->create("marker_" + tag);
    o.tag = tag;
    o.set_position(at);
    Collider::add_sphere(o, 0.3f).set_trigger(true);
    return o;
}

}  // namespace zd::test
