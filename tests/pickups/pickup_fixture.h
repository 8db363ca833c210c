// A tiny run around the player for the pick-up tests: the player with the real loadout (knife,
// pistol, sniper rifle), the world cues with a collection clip, the supply spawner, and helpers
// that lay pick-ups and other bodies around.
#pragma once

#include <string>

#include "audio/Music_ingame_manager.h"
#include "pickups/weapon_case.h"
#include "platform/scene/scene.h"
#include "player/player_fixture.h"
#include "run/endgame.h"
#include "run/spawn_re.h"

namespace zd::test {

inline constexpr const char* kTakeClip = "pickup_1";

// A firearm model as the case and the loadout copy it: full magazine and reserve from awake().
inline ObjectTemplate case_gun(const std::string& name, int max_capital_ammo = 90) {
    return ObjectTemplate(name, [max_capital_ammo](SceneObject& root) {
        root.add<AudioSource>();
        root.add<AnimationController>();
        auto& g = root.add<gun_pistol>();
        g.max_ammo = 12;
        g.max_capital_ammo = max_capital_ammo;
        g.max_time_reload = 1;
        g.second_fire = 0.1f;
        g.num = 3;
    });
}

// A supply case with a solid box, like the one the spawner drops.
inline ObjectTemplate case_template(float min, float max, std::vector<ObjectTemplate> secondary,
                                    std::vector<ObjectTemplate> primary) {
    return ObjectTemplate("case", [=](SceneObject& root) {
        Collider::add_box(root, {1, 1, 1});
        auto& wc = root.add<weapon_case>();
        wc.min = min;
        wc.max = max;
        wc.secondary_weapon = secondary;
        wc.primary_weapon = primary;
    });
}

class PickupRig {
  public:
    PickupRig() : rig({.with_loadout = true}) {
        endgame::reset();
        spawner = &rig.s->create("SupplySpawner").add<spawn_re>();
        rig.begin();
        Music_ingame_manager::instance->take_resource = AudioClip{kTakeClip};
    }
    ~PickupRig() { endgame::reset(); }

    // A pick-up lying at `pos` inside a trigger box, ready for the next physics step.
    template <class T>
    T& lay(Vec3 pos = {}, const std::string& name = "supply") {
        SceneObject& o = rig.s->create(name);
        o.set_position(pos);
        Collider::add_box(o, {0.8f, 0.8f, 0.8f}).set_trigger(true);
        T& b = o.add<T>();
        rig.s->flush_creations();
        return b;
    }
    // A moving body that is not the player (a zombie, a bullet) at `pos`.
    SceneObject& intruder(const std::string& tag, Vec3 pos) {
        SceneObject& o = rig.s->create(tag + "_body");
        o.tag = tag;
        o.set_position(pos);
        Collider::add_box(o, {0.5f, 0.5f, 0.5f});
        o.add<RigidBody>().set_use_gravity(false);
        rig.s->flush_creations();
        return o;
    }
    // Lets the held weapon change over to a slot and the swap run out.
    void take_slot(int slot) {
        if (slot == 2) rig.mc->click_weapon1();
        if (slot == 3) rig.mc->click_weapon2();
        rig.frames(150);
    }
    // One physics step alone: the contact hooks run, no frame hook does.
    void step() { rig.s->physics().step(); }
    int cues() const { return rig.plays(kTakeClip); }
    gun_pistol& gun_of(SceneObject* o) const { return *o->get<gun_pistol>(); }
    Player& player() const { return *rig.p; }

    PlayerRig rig;
    spawn_re* spawner = nullptr;
};

}  // namespace zd::test
