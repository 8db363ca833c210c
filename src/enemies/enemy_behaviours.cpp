/*
 * Adds four behaviour types to the caller's registry; the bullet and the police types go in
 * through register_police_behaviours.
 */
#include "content/behaviour_registry.h"
#include "enemies/Normal_zombie.h"
#include "enemies/Sound_zombie.h"
#include "enemies/boss.h"
#include "enemies/sound_boss_zombie.h"

namespace zd {

void register_enemy_behaviours(BehaviourRegistry& r) {
    r.add<Normal_zombie>();
    r.add<Sound_zombie>();
    r.add<boss>();
    r.add<sound_boss_zombie>();
}

}  // namespace zd
