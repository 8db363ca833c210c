/*
 * Adds the pick-up behaviours to the registry it is given; a new pick-up type needs its own line
 * here.
 */
#include "content/behaviour_registry.h"
#include "pickups/Ammo.h"
#include "pickups/batterry.h"
#include "pickups/box_genade.h"
#include "pickups/health.h"
#include "pickups/pick_up.h"
#include "pickups/weapon_case.h"

namespace zd {

void register_pickup_behaviours(BehaviourRegistry& r) {
    r.add<Ammo>();
    r.add<batterry>();
    r.add<box_genade>();
    r.add<health>();
    r.add<pick_up>();
    r.add<weapon_case>();
}

}  // namespace zd
