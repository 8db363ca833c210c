/*
 * Adds six behaviour types to the caller's registry, among them enemy_sound, which weapon looks up
 * on its holder to sound each shot.
 */
#include "content/behaviour_registry.h"
#include "enemies/Enemy.h"
#include "enemies/Police_enemy.h"
#include "enemies/Policetest.h"
#include "enemies/bullet.h"
#include "enemies/enemy_sound.h"
#include "enemies/weapon.h"

namespace zd {

void register_police_behaviours(BehaviourRegistry& r) {
    r.add<Enemy>();
    r.add<enemy_sound>();
    r.add<Police_enemy>();
    r.add<weapon>();
    r.add<bullet>();
    r.add<Policetest>();
}

}  // namespace zd
