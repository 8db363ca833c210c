/*
 * Makes one hidden weapon object per slot in awake, then on each update mirrors the player's
 * weapon reference and runs the change timer. A set_ call chooses a slot: it hands that slot's
 * object to the player, records the slot in `number` and raises is_change. change() does the
 * visible swap once curr_time_change has run down, then refills the timer from max_time_change for
 * the next change.
 */
#include "weapons/inventory.h"

#include "platform/log.h"
#include "platform/services.h"
#include "player/Player.h"
#include "progress/prefs_keys.h"

namespace zd {

void inventory::fields(FieldVisitor& v) {
    v.field("melee_weapon", melee_weapon);
    v.field("secondary_weapon", secondary_weapon);
    v.field("primary_weapon", primary_weapon);
    v.field("hand", hand);
    v.field("weapon", weapon);
    v.field("slot1", slot1);
    v.field("slot2", slot2);
    v.field("slot3", slot3);
    v.field("vec3_1", vec3_1);
    v.field("vec3_2", vec3_2);
    v.field("vec3_3", vec3_3);
    v.field("rota3_1", rota3_1);
    v.field("rota3_2", rota3_2);
    v.field("rota3_3", rota3_3);
    v.field("curr_time_change", curr_time_change);
    v.field("max_time_change", max_time_change);
    v.field("is_change", is_change);
    v.field("number", number);
}

// First of the two creation hooks: the weapons exist before any other behaviour's creation hook
// can ask for a slot.
void inventory::awake() {
    instance = this;
    create_weapon_melee();
    create_secondary_melee();
    create_primary_melee();
}

void inventory::start() {
    // The timer starts full, so the first slot change waits as long as later ones.
    curr_time_change = max_time_change;
}

void inventory::update() {
    copy_weapon();
    change();
}

void inventory::on_detach() {
    // Cleared only while it still points here, so an inventory that has registered itself since
    // then keeps its place.
    if (instance == this) instance = nullptr;
}

void inventory::copy_weapon() {
    // Without a player the last copied reference stays in `weapon`.
    if (Player::instance) weapon = Player::instance->weapon;
}

void inventory::hang(SceneObject* o, Vec3 pos, Vec3 rota) {
    if (!exists(o)) return;
    // The parent is set before the pose because the position and angles are local: they are read
    // relative to the hand. With no hand they apply under whatever parent the object already has.
    if (exists(hand)) o->set_parent(hand, false);
    o->set_local_position(pos);
    o->set_local_euler_angles(rota);
}

// A stored index that names no entry (progress saved by another version of the game, a damaged
// store) falls back to the first entry; the stored value itself is left alone.
SceneObject* inventory::create_slot(const std::vector<ObjectTemplate>& list, const std::string& key,
                                    const char* list_name, Vec3 pos, Vec3 rota) {
    // An empty list also makes valid_index refuse every num, so the matching set_ call returns
    // before it can hand the player an empty slot.
    if (list.empty()) {
        report_error("inventory on '" + object().path() + "': " + list_name +
                     " lists no weapon; the slot saved as '" + key + "' stays empty");
        return nullptr;
    }
    int index = prefs().get_int(key);
    // With 3 entries, 0 to 2 pass, while -1 and 3 both become 0. The size is cast to int so that a
    // negative index is compared as a signed number.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        report_error("inventory on '" + object().path() + "': saved '" + key + "' is " +
                     std::to_string(index) + ", but " + list_name + " has " +
                     std::to_string(list.size()) + " entries; using entry 0");
        index = 0;
    }
    SceneObject* o = object().scene().instantiate(list[static_cast<size_t>(index)], Vec3{}, Quat{});
    if (!o) return nullptr;
    hang(o, pos, rota);
    // Hidden from the start; a later slot change turns it on.
    o->set_active(false);
    return o;
}

void inventory::create_weapon_melee() {
    slot1 = create_slot(melee_weapon, prefs_keys::slot1, "melee_weapon", vec3_1, rota3_1);
}
void inventory::create_secondary_melee() {
    slot2 = create_slot(secondary_weapon, prefs_keys::slot2, "secondary_weapon", vec3_2, rota3_2);
}
void inventory::create_primary_melee() {
    slot3 = create_slot(primary_weapon, prefs_keys::slot3, "primary_weapon", vec3_3, rota3_3);
}

static bool valid_index(int num, const std::vector<ObjectTemplate>& list) {
    return num >= 0 && num < static_cast<int>(list.size());
}

// `num` only has to name an entry of the list. The object selected is the one awake built from the
// stored index, so any valid `num` gives the same weapon.
void inventory::set_weapon_melee(int num) {
    if (!valid_index(num, melee_weapon)) return;
    number = 1;
    is_change = true;
    if (Player::instance) Player::instance->weapon = slot1;
    curr_time_change -= delta_time();
    if (curr_time_change <= 0) {
        curr_time_change = 0;
        if (exists(slot1)) slot1->set_active(true);
    }
}

void inventory::set_secondary_melee(int num) {
    if (!valid_index(num, secondary_weapon)) return;
    is_change = true;
    // Hung again on each selection, which restores the hand as parent and the slot's pose if
    // either has changed since awake.
    set_position_slot2();
    if (Player::instance) Player::instance->weapon = slot2;
    number = 2;
    curr_time_change -= delta_time();
    if (curr_time_change <= 0) curr_time_change = 0;
}

void inventory::set_primary_melee(int num) {
    if (!valid_index(num, primary_weapon)) return;
    is_change = true;
    set_position_slot3();
    if (Player::instance) Player::instance->weapon = slot3;
    number = 3;
    curr_time_change -= delta_time();
    if (curr_time_change <= 0) curr_time_change = 0;
}

void inventory::set_position_slot2() {
    hang(slot2, vec3_2, rota3_2);
}
void inventory::set_position_slot3() {
    hang(slot3, vec3_3, rota3_3);
}

void inventory::change() {
    if (!is_change) return;
    curr_time_change -= delta_time();
    if (curr_time_change > 0) return;
    // With `number` 2, slot2 is turned on and slot1 and slot3 off. A `number` outside 1 to 3
    // leaves all three as they are, yet the request still ends and the timer is refilled.
    SceneObject* shown = number == 1 ? slot1 : number == 2 ? slot2 : number == 3 ? slot3 : nullptr;
    if (number >= 1 && number <= 3)
        for (SceneObject* o : {slot1, slot2, slot3})
            if (exists(o)) o->set_active(o == shown);
    is_change = false;
    curr_time_change = max_time_change;
}

}  // namespace zd
