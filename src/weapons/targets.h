// How weapons reach what they hit: damage always goes through the receiver's takedmg with an
// integer, to the behaviours the hit object itself carries (never its parent or children).
#pragma once

#include "platform/scene/scene_object.h"

namespace zd {

class Player;

// Every enemy behaviour on the object, in the order Enemy, Police_enemy, Normal_zombie, boss,
// each takes `dmg`. Returns how many took it.
int hit_enemies(SceneObject* o, int dmg);
// The common zombie and the boss on the object, each with its own amount. Returns how many took
// damage.
int hit_zombie_and_boss(SceneObject* o, int zombie_dmg, int boss_dmg);

// The player hurt by a blast: its takedmg, and with `stun` the "is_get_stun" shake of its camera.
void hurt_player(SceneObject* o, int dmg, bool stun);

// World sound cues of a bullet impact; silent while the scene has no cue manager.
void cue_sound_hit();
void cue_sound_hit_ground();
void cue_sound_hit_object();

// Tag tests.
inline bool is_enemy_tag(const SceneObject* o) {
    return o->tag == "enemy" || o->tag == "police";
}

}  // namespace zd
