#include "pickups/weapon_case.h"

#include <string>

#include "pickups/pickup_common.h"
#include "platform/log.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "player/Player.h"
#include "run/spawn_re.h"
#include "weapons/inventory.h"

namespace zd {

void weapon_case::fields(FieldVisitor& v) {
    v.field("secondary_weapon", secondary_weapon);
    v.field("primary_weapon", primary_weapon);
    v.field("rate_weapon", rate_weapon);
    v.field("min", min);
    v.field("max", max);
}

// The content of the case is decided once, when it is made.
void weapon_case::start() {
    rate_weapon = rng().range(min, max);
}

void weapon_case::on_collision_enter(const Contact& c) {
    if (!touched_by_player(c)) return;
    // A case dropped onto the player is touched in the physics step before its creation hook
    // has run; it draws its content now, as it would have at creation.
    if (!started()) start();
    if (rate_weapon > 0.5f)
        create_primary_melee();
    else
        create_secondary_melee();
    cue_take_resource();
    // The spawner may drop a new case in a later rest.
    if (spawn_re::instance) spawn_re::instance->quality_weapon_case -= 1;
    remove_pickup(*this);
}

namespace {

// A case that lists no gun for the drawn slot leaves that slot as it is.
bool has_guns(const weapon_case& wc, const std::vector<ObjectTemplate>& list, const char* name) {
    if (!list.empty()) return true;
    report_error("weapon_case on '" + wc.object().path() + "': " + name +
                 " lists no gun; the case leaves the slot as it is");
    return false;
}

}  // namespace

void weapon_case::create_primary_melee() {
    inventory* inv = inventory::instance;
    if (!inv || !has_guns(*this, primary_weapon, "primary_weapon")) return;
    object().scene().destroy(inv->slot3);
    int i = rng().range(0, static_cast<int>(primary_weapon.size()));
    inv->slot3 = object().scene().instantiate(primary_weapon[static_cast<size_t>(i)],
                                              object().position(), Quat{});
    inv->set_position_slot3();
    if (!Player::instance) return;
    Player::instance->weapon = inv->slot3;
    Player::instance->swap_weapon_slot3();
}

void weapon_case::create_secondary_melee() {
    inventory* inv = inventory::instance;
    if (!inv || !has_guns(*this, secondary_weapon, "secondary_weapon")) return;
    object().scene().destroy(inv->slot2);
    int i = rng().range(0, static_cast<int>(secondary_weapon.size()));
    inv->slot2 = object().scene().instantiate(secondary_weapon[static_cast<size_t>(i)],
                                              object().position(), Quat{});
    inv->set_position_slot2();
    if (!Player::instance) return;
    Player::instance->weapon = inv->slot2;
    Player::instance->swap_weapon_slot2();
}

}  // namespace zd
