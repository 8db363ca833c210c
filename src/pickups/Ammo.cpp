#include "pickups/Ammo.h"

#include "pickups/pickup_common.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "player/Player.h"
#include "progress/prefs_keys.h"
#include "progress/stored_ranges.h"
#include "run/saturating.h"
#include "weapons/gun_pistol.h"

namespace zd {

void Ammo::fields(FieldVisitor& v) {
    v.field("ammo_box", ammo_box);
}

void Ammo::on_trigger_enter(const Contact& c) {
    if (!touched_by_player(c) || !Player::instance) return;
    SceneObject* held = Player::instance->weapon;
    gun_pistol* gun = exists(held) ? held->get<gun_pistol>() : nullptr;
    if (!gun) return;  // the knife: the box stays
    int bonus = prefs_keys::read_progress(prefs(), prefs_keys::ammo_box);
    // Whole cartridges, multiplication first; the reserve has no upper bound.
    // In 64 bits: a stored bonus near the int limit must not wrap the reserve negative.
    add_to(gun->curr_capital_ammo,
           int64_t{gun->max_capital_ammo} * (int64_t{ammo_box} + bonus) / 100);
    cue_take_resource();
    remove_pickup(*this);
}

}  // namespace zd
