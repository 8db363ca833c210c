// The player's combat actions: pause, battery and night vision, grenades, weapon swaps, aiming,
// the attack animation, reloading, and the melee strike kept for animation events.
#include <cmath>
#include <typeinfo>

#include "audio/player_sound.h"
#include "enemies/Enemy.h"
#include "enemies/Police_enemy.h"
#include "platform/anim/animation_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/Player.h"
#include "player/Player_Stat.h"
#include "player/mobile_control.h"
#include "progress/prefs_keys.h"
#include "progress/stored_ranges.h"
#include "weapons/gun_pistol.h"
#include "weapons/inventory.h"

namespace zd {

namespace {

// Null stands for both an empty hand and a weapon without a gun_pistol, such as the melee one, so
// callers test the result before using it.
gun_pistol* firearm_of(SceneObject* weapon) {
    return exists(weapon) ? weapon->get<gun_pistol>() : nullptr;
}

// The behaviour of exactly this class on the object (an enemy kind built on another kind's
// skeleton is not that other kind, so nothing takes the strike twice).
template <class T>
[[maybe_unused]] T* carried_exactly(SceneObject* o) {
    // typeid compares the object's real class, where a dynamic_cast would also accept classes
    // derived from T.
    for (auto& c : o->components())
        if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
    return nullptr;
}

void set_anim_bool(AnimationController* a, const char* name, bool v) {
    if (a) a->set_bool(name, v);
}

// Night vision off: the dark of the night comes back.
void night_vision_off(Player& p) {
    // These two values pair with the 0.05 and 1.8 set in turn_night_vision(); change them
    // together.
    render_settings().fog_density = 0.08f;
    render_settings().ambient_intensity = 0.3f;
    if (exists(p.night_vision)) p.night_vision->set_active(false);
    p.is_night_vision = false;
}

// The keyboard names of the three slot keys, used by the same-slot rule.
constexpr const char* kSlotKey1 = "1";
constexpr const char* kSlotKey2 = "2";
constexpr const char* kSlotKey3 = "3";

// Slot 2 (the secondary gun) or slot 3 (the primary gun): the loadout makes the slot's object
// the weapon in hand, and the body takes that gun's animation number.
void take_firearm_slot(Player& p, int slot) {
    // Shared by the slot keys and the check_swap_key functions. Setting is_swapping only starts
    // the swap; check_swap() times it and ends it.
    if (player_sound::instance) player_sound::instance->sound_swap_gun();
    p.is_meele = false;
    p.is_swapping = true;
    if (inventory::instance) {
        if (slot == 2)
            inventory::instance->set_secondary_melee(
                prefs_keys::read_progress(prefs(), prefs_keys::slot2));
        else
            inventory::instance->set_primary_melee(
                prefs_keys::read_progress(prefs(), prefs_keys::slot3));
    }
    // Read after the inventory call, because that call is what changes the weapon in hand. Without
    // a gun there the animation number stays as it was.
    if (const auto* f = firearm_of(p.weapon))
        if (p.anima) p.anima->set_int("numb_weapon", f->num);
}

}  // namespace

// One press toggles the pause once: the request flag is cleared at the end, otherwise the panel
// would flip on every call.
void Player::control_pause() {
    if (!mobile_control::is_pause) return;
    if (is_pause) {
        if (exists(panel_pause)) panel_pause->set_active(false);
        app().set_pointer_visible(false);
        is_pause = false;
    } else {
        if (exists(panel_pause)) panel_pause->set_active(true);
        app().set_pointer_visible(true);
        is_pause = true;
    }
    mobile_control::is_pause = false;
}

void Player::click_resume() {
    if (exists(panel_pause)) panel_pause->set_active(false);
    app().set_pointer_visible(false);
    is_pause = false;
}

// The percentage is cut, not rounded: a charge of 2 out of 3 shows 66%.
void Player::show_batt() {
    if (img_batt) img_batt->fill_amount = curr_batt / max_batt;
    if (text_batt) text_batt->text = label(trunc_to_int(curr_batt / max_batt * 100)) + "%";
}

void Player::show_genade() {
    if (text_genade) text_genade->text = label(quantity_genade) + "/" + label(max_quantity_genade);
}

// Runs the throw as a timed hold: a press starts the animation, and the grenade leaves the camera
// once time_hoding_genade has run out. can_throw is tested only at the press, so a hold already
// begun still finishes.
void Player::check_genade() {
    if (quantity_genade < 0) quantity_genade = 0;
    if (quantity_genade > max_quantity_genade) quantity_genade = max_quantity_genade;
    can_throw = !is_swapping && !is_reload && !is_aim;
    if (mobile_control::is_mobile_genade) {
        if (quantity_genade >= 1 && can_throw) {
            is_hoding_genade = true;
            if (anima) anima->set_trigger("is_throw");
        }
        // The press is used up even when the throw was refused, so it cannot fire later by itself.
        mobile_control::is_mobile_genade = false;
    }
    if (!is_hoding_genade) {
        // Outside a hold the timer is kept full, so the next throw starts with the whole delay.
        time_hoding_genade = max_time_hoding_genade;
        return;
    }
    time_hoding_genade -= delta_time();
    if (time_hoding_genade > 0) return;
    if (object_genade && exists(cam)) {
        SceneObject* g =
            object().scene().instantiate(object_genade, cam->position(), Quat::euler(90, 0, 0));
        if (g)
            if (auto* body = g->get<RigidBody>())
                body->add_force(cam->forward() * force_throw, ForceMode::Force);
    }
    is_hoding_genade = false;
    // The grenade is paid for at release, not at the press.
    quantity_genade -= 1;
}

// Toggles night vision. The request is cleared only after it has been acted on.
void Player::turn_night_vision() {
    // A press with an empty battery waits for charge (or for the button's release).
    if (!mobile_control::is_mobile_night || !(curr_batt > 0)) return;
    if (is_night_vision) {
        night_vision_off(*this);
    } else {
        if (player_sound::instance) player_sound::instance->sound_night_vision();
        render_settings().fog_density = 0.05f;
        render_settings().ambient_intensity = 1.8f;
        if (exists(night_vision)) night_vision->set_active(true);
        is_night_vision = true;
    }
    mobile_control::is_mobile_night = false;
}

// Night vision drains 0.25 units a second, so a charge of 10 lasts 40 seconds. At zero the
// switch-off repeats on every call, which also rewrites the fog and ambient light each time.
void Player::check_batt() {
    if (is_night_vision) curr_batt -= 0.25f * delta_time();
    if (curr_batt <= 0) {
        curr_batt = 0;
        night_vision_off(*this);
    }
}

void Player::swap_weapon() {
    // Returning here leaves the slot flags set, so a press made while busy is served once the
    // blocking state ends.
    if (is_atk || is_reload || is_aim || is_swapping || is_meele_atk) return;
    if (mobile_control::is_mobile_fire) return;
    // One slot press a frame, slot 1 first; the others wait.
    if (mobile_control::is_weapon_0) {
        swap_weapon_slot1();
        // Cleared even when the same-slot rule refused the swap; otherwise the held flag would
        // count as a new press next frame and alternate the key record.
        mobile_control::is_weapon_0 = false;
    } else if (mobile_control::is_weapon_1) {
        swap_weapon_slot2();
        mobile_control::is_weapon_1 = false;
    } else if (mobile_control::is_weapon_2) {
        swap_weapon_slot3();
        mobile_control::is_weapon_2 = false;
    }
}

// Stores presses alternately in firstkey and secondkey, so the two always hold the latest pair.
// Starting from numb_key 0, pressing 1 then 2 gives "1" and "2"; pressing 2 again overwrites
// firstkey with "2", the two match, and the caller skips the swap.
void Player::check_last_key(std::string First_key) {
    numb_key += 1;
    if (numb_key == 2) {
        secondkey = First_key;
        numb_key = 0;
    } else if (numb_key == 1) {
        firstkey = First_key;
    }
}

void Player::swap_weapon_slot1() {
    // Pressing the slot pressed last swaps nothing.
    check_last_key(kSlotKey1);
    // The press has already been recorded at this point, so a refused one still counts as the
    // latest key.
    if (firstkey == secondkey) return;
    if (anima) anima->set_int("numb_weapon", 1);
    if (player_sound::instance) player_sound::instance->sound_swap_gun();
    is_meele = true;
    is_swapping = true;
    if (inventory::instance) inventory::instance->set_weapon_melee(0);
}

void Player::swap_weapon_slot2() {
    check_last_key(kSlotKey2);
    if (firstkey == secondkey) return;
    take_firearm_slot(*this, 2);
}

void Player::swap_weapon_slot3() {
    check_last_key(kSlotKey3);
    if (firstkey == secondkey) return;
    take_firearm_slot(*this, 3);
}

// Takes slot 2 without recording a key, so the same-slot rule neither blocks this swap nor learns
// of it. The 0 remains as the animation number if no gun ends up in hand.
void Player::check_swap_key_slot2() {
    if (anima) anima->set_int("numb_weapon", 0);
    take_firearm_slot(*this, 2);
}

void Player::check_swap_key_slot3() {
    if (anima) anima->set_int("numb_weapon", 0);
    take_firearm_slot(*this, 3);
}

// Advances a swap begun elsewhere. is_atk is held true throughout, which keeps tryattack() and
// swap_weapon() from acting until the swap is over.
void Player::check_swap() {
    if (!is_swapping) return;
    is_atk = true;
    time_swapping += delta_time();
    // The new weapon shows 1.5 s before the swap ends.
    if (time_swapping >= max_time_swapping - 1.5f && exists(weapon)) weapon->set_active(true);
    if (time_swapping >= max_time_swapping) {
        // reload_ammo() counts time_reload down, so it must start from the new gun's own duration
        // rather than the previous gun's.
        if (const auto* f = firearm_of(weapon)) time_reload = f->max_time_reload;
        if (exists(weapon)) weapon->set_active(true);
        time_swapping = 0;
        is_swapping = false;
        is_atk = false;
    }
}

// Puts the melee weapon in hand at once: unlike swap_weapon_slot1() it plays no sound, starts no
// swap delay and records no key.
void Player::take_melee_weapon() {
    is_meele = true;
    if (inventory::instance) inventory::instance->set_weapon_melee(0);
    if (anima) anima->set_int("numb_weapon", 1);
}

void Player::aim() {
    auto* f = firearm_of(weapon);
    if (!f) return;  // the melee weapon does not aim
    if (!mobile_control::is_mobile_aim || is_swapping || is_reload) {
        // Rearms the sound, so the next start of aiming plays it again.
        sound_aim_gun = true;
        if (f->is_sniper && exists(cam_sniper)) cam_sniper->set_active(false);
        is_aim = false;
        set_anim_bool(anima, "isaim", false);
        return;
    }
    if (sound_aim_gun) {
        // One sound per start of aiming.
        if (player_sound::instance) player_sound::instance->sound_aim_gun();
        sound_aim_gun = false;
    }
    // The scope view waits until change_Fov() has narrowed the main camera far enough: with a
    // default of 60 and a rate_aim of 40, it appears at 20 or below.
    if (f->is_sniper && exists(cam_sniper) && exists(cam))
        if (const auto* camera = cam->get<Camera>())
            if (camera->field_of_view <= Default_field_OV - f->rate_aim)
                cam_sniper->set_active(true);
    is_aim = true;
    // A third of the walking speed: a speed_run of 300 gives 1 here and 3 in runing(). Since
    // runing() sets speed on every call, this value lasts only until its next call.
    if (const auto* stat = object().get<Player_Stat>()) speed = stat->speed_run / 300;
    set_anim_bool(anima, "isaim", true);
}

// Aiming and firing are updated only when the player stands ready: not jumping, running, reloading
// or swapping. The movement animation is refreshed in those states too, but not while is_atk is
// set.
void Player::tryattack() {
    if (!exists(weapon) || is_atk) return;
    if (is_can_jump && !isrun && !is_reload && !is_swapping) {
        aim();
        const auto* f = firearm_of(weapon);
        const bool fire = mobile_control::is_mobile_fire;
        // A gun needs at least one loaded round to play its attack; the melee weapon needs only
        // the fire button.
        set_anim_bool(anima, "isatk3", f ? fire && f->curr_ammo >= 1 : fire);
    }
    anima_control();
}

// Shows the ammunition, starts a reload on request and counts it down. The rounds move only when
// the timer ends, and the text is written before that, so the new counts appear on the next call.
void Player::reload_ammo() {
    auto* f = firearm_of(weapon);
    if (!f) {  // no weapon, or the melee weapon
        if (text_ammo) text_ammo->text = "";
        return;
    }
    if (text_ammo) text_ammo->text = label(f->curr_ammo) + "/" + label(f->curr_capital_ammo);
    // A reload needs spare rounds and a magazine that is not full; starting one also ends aiming.
    if (mobile_control::is_mobile_reload && !is_reload && f->curr_capital_ammo > 0 &&
        f->curr_ammo < f->max_ammo) {
        is_aim = false;
        set_anim_bool(anima, "isaim", false);
        is_reload = true;
        if (anima) anima->set_trigger("isreload");
    }
    if (!is_reload) return;
    // Once started, a reload runs to its end even if the button is released.
    time_reload -= delta_time();
    if (time_reload > 0) return;
    is_reload = false;
    // Takes what the magazine lacks, or the whole reserve if that is too small. With a maximum of
    // 30 and 12 loaded, a reserve of 90 gives 18, leaving 30 and 72; a reserve of 10 gives 10,
    // leaving 22 and 0.
    const int amount = f->curr_capital_ammo + f->curr_ammo < f->max_ammo
                           ? f->curr_capital_ammo
                           : std::abs(f->max_ammo - f->curr_ammo);
    if (f->curr_capital_ammo - amount >= 0)
        f->curr_capital_ammo -= amount;
    else
        f->curr_capital_ammo = 0;
    f->curr_ammo += amount;
    // Refilled for the next reload, which would otherwise finish on its first frame.
    time_reload = f->max_time_reload;
}

// Any randomatk other than 0, 1 or 2 triggers nothing.
void Player::show_random_atk() {
    if (!anima) return;
    if (randomatk == 0)
        anima->set_trigger("isatk");
    else if (randomatk == 1)
        anima->set_trigger("isatk1");
    else if (randomatk == 2)
        anima->set_trigger("isatk2");
}

void Player::attack() {
    if (anima) anima->set_trigger("isatk");
}

void Player::atking() {
    RayHit hit;
    const Vec3 along = object().forward() * 0.5f;
    // The melee strike sweeps layer 8 alone.
    if (!object().scene().physics().sphere_cast(object().position(), 0.2f, along, 0.7f, hit,
                                                1u << 8))
        return;
    if (!hit.object) return;
    // The fraction is dropped: 15 times 1.5 deals 22.
    [[maybe_unused]] const int amount = trunc_to_int(dmg * dmg_deal);
    if (auto* e = carried_exactly<Enemy>(hit.object)) e->takedmg(amount);
    if (auto* p = carried_exactly<Police_enemy>(hit.object)) p->takedmg(amount);
}

// Counts up to the limit, then resets both timer and flag so the next cooldown starts from zero.
void Player::cd_atk() {
    if (!is_cd_atk) return;
    time_cd_atk += delta_time();
    if (time_cd_atk >= max_time_cd_atk) {
        time_cd_atk = 0;
        is_cd_atk = false;
    }
}

// Activates one entry of allweapon and hides the rest, keeping gun and weapon on the same object.
// An index outside the list hides them all but leaves gun and weapon pointing at the previous one.
void Player::set_weapon(int num) {
    if (player_sound::instance) player_sound::instance->sound_swap_gun();
    for (size_t i = 0; i < allweapon.size(); ++i) {
        SceneObject* w = allweapon[i];
        // Missing entries are skipped, not removed, so the other weapons keep their index.
        if (!exists(w)) continue;
        if (static_cast<int>(i) == num) {
            gun = w;
            weapon = w;
            w->set_active(true);
        } else {
            w->set_active(false);
        }
    }
}

}  // namespace zd
