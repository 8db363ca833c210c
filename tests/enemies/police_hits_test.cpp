// The player's weapons reach the police and the roaming zombie: a flying bullet, the knife's
// blade and the melee strike each take their damage off the one enemy they meet.
#include <gtest/gtest.h>

#include <string>

#include "enemies/Enemy.h"
#include "enemies/Police_enemy.h"
#include "player/player_fixture.h"
#include "weapons/knife.h"
#include "weapons/weapon_fixture.h"

namespace zd::test {
namespace {

// Builds motionless police and roaming targets, lets one weapon at a time reach them and compares
// the health they lost with the expected damage. Each test places its targets through make_enemy,
// flushes the pending creations and runs a frame before it strikes, then reads the result through
// Target::lost. The bullet and melee tests build a new world per case, while the knife test shares
// one scene between both targets.
enum class Kind { Police, Roaming };

struct Target {
    SceneObject* o = nullptr;
    // Tries the police component first and falls back to the roaming one, so the object must carry
    // one of the two.
    float lost() const {
        if (auto* p = o->get<Police_enemy>()) return p->enemy_hp_max - p->enemy_hp_curr;
        auto* e = o->get<Enemy>();
        return e->enemy_hp_max - e->enemy_hp_curr;
    }
};

// A police enemy or roaming zombie that stands where it is put: a kinematic body, a chase radius
// of 0 and no wandering, plenty of health.
Target make_enemy(Scene& scene, Kind kind, Vec3 pos, int layer = 0) {
    SceneObject& o = scene.create(kind == Kind::Police ? "cop" : "roamer");
    o.tag = kind == Kind::Police ? "police" : "enemy";
    o.layer = layer;
    o.set_position(pos);
    Collider::add_box(o, {0.6f, 1.8f, 0.6f});
    o.add<RigidBody>().set_kinematic(true);
    if (kind == Kind::Police) {
        auto& p = o.add<Police_enemy>();
        // Current health starts equal to the maximum, so lost() begins at 0. Hits of 32, 40 and 30
        // leave 1000 far from running out.
        p.enemy_hp_max = p.enemy_hp_curr = 1000;
        p.this_enemy = &o;
    } else {
        auto& e = o.add<Enemy>();
        e.enemy_hp_max = e.enemy_hp_curr = 1000;
        e.this_enemy = &o;
    }
    return Target{&o};
}

const char* name_of(Kind k) {
    return k == Kind::Police ? "police" : "roaming zombie";
}

class PoliceHits : public WeaponScene {};

TEST_F(PoliceHits, PlayerBulletTakesItsDamage) {
    for (Kind kind : {Kind::Police, Kind::Roaming}) {
        Engine e;
        Scene& s = e.start_empty_scene("hits");
        Target t = make_enemy(s, kind, {0, 1, 3});
        auto& pool = s.create("pool").add<pooling_gun_pistol>();
        BulletSetup b;
        // The fraction tells truncation from rounding: 32.9 must cost 32, where rounding would
        // cost 33.
        b.dmg = 32.9f;  // integer damage
        b.time_life = 100;
        pool.ammo = 1;
        pool.bullet = bullet_template(b);
        s.flush_creations();
        e.frame(0.02f);
        SceneObject* shot = pool.get_ammo();
        shot->set_position({0, 1, 0});
        shot->get<RigidBody>()->set_velocity({0, 0, 5});
        // At 5 units a second a 0.02 s frame moves the shot 0.1, so it needs about 30 of these 100
        // frames to get from z 0 to the target at z 3.
        for (int i = 0; i < 100; ++i) e.frame(0.02f);
        EXPECT_FLOAT_EQ(t.lost(), 32) << name_of(kind);
    }
}

TEST_F(PoliceHits, KnifeBladeTakesItsDamageOncePerEntry) {
    make_player();
    SceneObject& ko = scene.create("knife");
    ko.set_position({0, 1, 1});
    Collider::add_box(ko, {0.2f, 0.2f, 0.6f}).set_trigger(true);
    ko.add<AudioSource>();
    knife& k = ko.add<knife>();
    k.dmg = 40;
    k.second_fire = 0.3f;
    k.time_sound_atk = 100;
    k.sound_knife = {AudioClip{"stab_1"}};
    Target cop = make_enemy(scene, Kind::Police, {0, 1, 6});
    Target roamer = make_enemy(scene, Kind::Roaming, {3, 1, 6});
    scene.flush_creations();
    frames(1);
    mobile_control::is_mobile_fire = true;
    frames(1);
    // Both targets wait away from the blade at z 6. One at a time is moved onto it, held for three
    // frames and taken home, which makes a single entry each; a loss of 40 and not 120 shows that
    // staying inside does not repeat the damage.
    for (Target* t : {&cop, &roamer}) {
        const Vec3 home = t->o->position();
        t->o->set_position({0, 1, 1});
        frames(3);
        t->o->set_position(home);
        frames(3);
    }
    EXPECT_FLOAT_EQ(cop.lost(), 40);
    EXPECT_FLOAT_EQ(roamer.lost(), 40);
}

TEST(PoliceMelee, StrikeHurtsPoliceAndRoamingZombiesOnTheStrikeLayer) {
    struct Case {
        Kind kind;
        int layer;
        float lost;
    };
    const Case cases[] = {{Kind::Police, 8, 30},
                          {Kind::Roaming, 8, 30},
                          {Kind::Police, 0, 0}};  // off the swept layer
    for (const Case& c : cases) {
        PlayerRig r;
        r.begin();
        // The target stands 0.6 ahead of the player whatever the layer, so only the layer
        // separates the case that loses 30 from the one that loses 0.
        Target t = make_enemy(*r.s, c.kind, r.body->position() + r.body->forward() * 0.6f, c.layer);
        r.s->flush_creations();
        r.frame();
        r.p->dmg = 30;
        r.p->dmg_deal = 1;
        r.p->atking();
        EXPECT_FLOAT_EQ(t.lost(), c.lost) << name_of(c.kind) << " on layer " << c.layer;
    }
}

}  // namespace
}  // namespace zd::test
