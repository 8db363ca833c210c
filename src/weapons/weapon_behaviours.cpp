/*
 * Adds the weapon behaviour classes to the registry it is given, identified by type alone. A new
 * weapon behaviour needs its own add line here to be registered with the others.
 */
#include "content/behaviour_registry.h"
#include "weapons/barrel.h"
#include "weapons/bomb.h"
#include "weapons/explosion_gorilla.h"
#include "weapons/explosion_piggy.h"
#include "weapons/fps_bullet.h"
#include "weapons/genade.h"
#include "weapons/gun_pistol.h"
#include "weapons/inventory.h"
#include "weapons/knife.h"
#include "weapons/pooling_gun_pistol.h"

namespace zd {

void register_weapon_behaviours(BehaviourRegistry& r) {
    r.add<gun_pistol>();
    r.add<pooling_gun_pistol>();
    r.add<fps_bullet>();
    r.add<inventory>();
    r.add<knife>();
    r.add<genade>();
    r.add<barrel>();
    r.add<bomb>();
    r.add<explosion_gorilla>();
    r.add<explosion_piggy>();
}

}  // namespace zd
