/*
 * Carries weapon damage to the behaviours on a hit object, hurts the player, and forwards impact
 * sounds to the music manager. The two enemy functions try one class after another through hit<T>,
 * which calls takedmg on a match and returns 1, so their sum is the number of behaviours damaged.
 */
#include "weapons/targets.h"

#include <typeinfo>

#include "audio/Music_ingame_manager.h"
#include "enemies/Enemy.h"
#include "enemies/Normal_zombie.h"
#include "enemies/Police_enemy.h"
#include "enemies/boss.h"
#include "platform/anim/animation_controller.h"
#include "player/Player.h"

namespace zd {

namespace {

// The behaviour of exactly this class on the object: an enemy kind built on another kind's
// skeleton is not that other kind, so a boss is never hit a second time as a common zombie.
template <class T>
T* carried(SceneObject* o) {
    // typeid of the dereferenced pointer gives the object's dynamic class, so a class derived from
    // T does not match as it would with dynamic_cast. The first match ends the search.
    for (auto& c : o->components())
        if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
    return nullptr;
}

template <class T>
int hit(SceneObject* o, int dmg) {
    if (T* t = carried<T>(o)) {
        t->takedmg(dmg);
        return 1;
    }
    return 0;
}

}  // namespace

int hit_enemies([[maybe_unused]] SceneObject* o, [[maybe_unused]] int dmg) {
    int n = 0;
    if (!exists(o)) return n;
    n += hit<Enemy>(o, dmg);
    n += hit<Police_enemy>(o, dmg);
    n += hit<Normal_zombie>(o, dmg);
    n += hit<boss>(o, dmg);
    return n;
}

int hit_zombie_and_boss([[maybe_unused]] SceneObject* o, [[maybe_unused]] int zombie_dmg,
                        [[maybe_unused]] int boss_dmg) {
    int n = 0;
    if (!exists(o)) return n;
    n += hit<Normal_zombie>(o, zombie_dmg);
    n += hit<boss>(o, boss_dmg);
    return n;
}

void hurt_player(SceneObject* o, int dmg, bool stun) {
    Player* p = exists(o) ? o->get<Player>() : nullptr;
    // An object that is gone or carries no Player still leads to the current player being hurt, so
    // the caller must decide beforehand whether the blast reached the player.
    if (!p) p = Player::instance;
    if (!p) return;
    p->takedmg(dmg);
    if (!stun) return;
    AnimationController* cam_anim = nullptr;
    if (exists(p->cam)) cam_anim = p->cam->get<AnimationController>();
    // The controller on the camera object comes first; the player's own anima_cam reference is the
    // fallback.
    if (!cam_anim) cam_anim = p->anima_cam;
    if (cam_anim) cam_anim->set_trigger("is_get_stun");
}

void cue_sound_hit() {
    if (Music_ingame_manager::instance) Music_ingame_manager::instance->sound_hit();
}
void cue_sound_hit_ground() {
    if (Music_ingame_manager::instance) Music_ingame_manager::instance->sound_hit_ground();
}
void cue_sound_hit_object() {
    if (Music_ingame_manager::instance) Music_ingame_manager::instance->sound_hit_object();
}

}  // namespace zd
