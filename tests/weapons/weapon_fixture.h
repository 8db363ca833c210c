// Tiny scenes for the weapon tests: a resting player, guns with their pools, bullets, targets.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/anim/animation_controller.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/services.h"
#include "player/Player.h"
#include "player/mobile_control.h"
#include "weapons/fps_bullet.h"
#include "weapons/gun_pistol.h"
#include "weapons/inventory.h"
#include "weapons/pooling_gun_pistol.h"

namespace zd::test {

inline void reset_touch_flags() {
    mobile_control::is_mobile_fire = false;
    mobile_control::is_mobile_jump = false;
    mobile_control::is_mobile_reload = false;
    mobile_control::is_mobile_run = false;
    mobile_control::is_mobile_night = false;
    mobile_control::is_mobile_genade = false;
    mobile_control::is_mobile_aim = false;
    mobile_control::is_weapon_0 = false;
    mobile_control::is_weapon_1 = false;
    mobile_control::is_weapon_2 = false;
    mobile_control::is_pause = false;
}

struct BulletSetup {
    float dmg = 25;
    float time_life = 2;
    int max_hit_time = 1;
    float radius = 0.05f;
};

class WeaponScene : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_touch_flags();
        Player::instance = nullptr;
        inventory::instance = nullptr;
        capture_errors(&errors);
    }
    void TearDown() override {
        capture_errors(nullptr);
        reset_touch_flags();
        Player::instance = nullptr;
        inventory::instance = nullptr;
    }

    // A player whose own hooks do not run (its object stays inactive): the weapons read and
    // write its flags, the test sets them.
    Player& make_player() {
        SceneObject& o = scene.create("Player");
        o.tag = "Player";
        SceneObject& cam = scene.create("cam", &o);
        cam.set_local_position({0, 1.6f, 0});
        cam_anim = &cam.add<AnimationController>();
        Player& p = o.add<Player>();
        p.cam = &cam;
        o.set_active(false);
        Player::instance = &p;
        return p;
    }

    static ObjectTemplate bullet_template(BulletSetup b = {}) {
        return ObjectTemplate("bullet", [b](SceneObject& root) {
            root.tag = "bullet";
            Collider::add_sphere(root, b.radius).set_trigger(true);
            auto& body = root.add<RigidBody>();
            body.set_use_gravity(false);
            auto& fb = root.add<fps_bullet>();
            fb.dmg = b.dmg;
            fb.time_life = b.time_life;
            fb.max_hit_time = b.max_hit_time;
        });
    }

    // A gun on its own object with `muzzles` muzzle points looking along +z.
    gun_pistol& make_gun(int muzzles = 1, BulletSetup b = {}, int pool_size = 3) {
        SceneObject& o = scene.create("gun");
        auto& pool = o.add<pooling_gun_pistol>();
        pool.ammo = pool_size;
        pool.bullet = bullet_template(b);
        o.add<AudioSource>();
        o.add<AnimationController>();
        auto& g = o.add<gun_pistol>();
        for (int i = 0; i < muzzles; ++i) {
            SceneObject& m = scene.create("muzzle" + std::to_string(i), &o);
            m.set_local_position({0.1f * static_cast<float>(i), 0, 0.5f});
            g.gun.push_back(&m);
        }
        g.pool_gun = &pool;
        g.max_ammo = 30;
        g.max_capital_ammo = 90;
        g.second_fire = 0.1f;
        g.speed_bullet = 50;
        g.max_time_reload = 1;
        g.sound_shot = {AudioClip{"shot_scot"}};
        g.reload = AudioClip{"reload_scot"};
        return g;
    }

    // A target standing on the +z axis at `z`, a box collider on a body that gravity leaves alone.
    SceneObject& make_target(const std::string& name, const std::string& tag, Vec3 pos,
                             Vec3 size = {1, 2, 0.2f}) {
        SceneObject& o = scene.create(name);
        o.tag = tag;
        o.set_position(pos);
        Collider::add_box(o, size);
        auto& body = o.add<RigidBody>();
        body.set_kinematic(true);
        return o;
    }

    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }

    int count_active_bullets() const {
        int n = 0;
        for (SceneObject* o : scene.find_with_tag("bullet"))
            if (o->active_self()) ++n;
        return n;
    }

    Engine engine;
    Scene& scene = engine.start_empty_scene("weapons");
    AnimationController* cam_anim = nullptr;
    std::vector<std::string> errors;
};

}  // namespace zd::test

#include "enemies/Normal_zombie.h"

namespace zd::test {

// A common zombie that stands where it is put: a kinematic body, tag "enemy", plenty of health.
inline Normal_zombie& make_zombie(Scene& scene, const std::string& name, Vec3 pos,
                                  const std::string& tag = "enemy") {
    SceneObject& o = scene.create(name);
    o.tag = tag;
    o.set_position(pos);
    Collider::add_box(o, {0.6f, 1.8f, 0.6f});
    o.add<RigidBody>().set_kinematic(true);
    Normal_zombie& z = o.add<Normal_zombie>();
    z.enemy_hp_max = 100000;
    return z;
}

}  // namespace zd::test
