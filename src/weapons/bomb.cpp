/*
 * Runs one explosion from creation to removal. Whichever comes first, start or a trigger contact,
 * runs create_once, which raises the damage, plays the sound, books the removal and pushes nearby
 * bodies. From then on update counts down the live window, and contacts hurt the player and
 * enemies until is_exp is set.
 */
#include "weapons/bomb.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/render/render.h"
#include "platform/services.h"
#include "progress/prefs_keys.h"
#include "progress/stored_ranges.h"
#include "weapons/explosion_common.h"
#include "weapons/targets.h"

namespace zd {

Vec3 explosion_euler() {
    return {-90, 0, 0};
}

void bomb::fields(FieldVisitor& v) {
    v.field_at_least("dmg", dmg, 0);
    v.field("au", au);
    v.field("explore", explore);
    v.field_at_least("time_life", time_life, 0);
    v.field("is_exp", is_exp);
    v.field("li", li);
    v.field("dmg_scale_zombie", dmg_scale_zombie);
    v.field("dmg_scale_boss", dmg_scale_boss);
    v.field_at_least("radius", radius, 0);
    v.field("power", power);
}

void bomb::start() {
    create_once();
}

// The grenade damage upgrade (a percentage) raises the blast's damage in whole numbers; the blast
// pushes the bodies around it as it goes off.
void bomb::create_once() {
    if (created_) return;
    created_ = true;
    int64_t n = prefs_keys::read_progress(prefs(), prefs_keys::dmg_genade);
    // The product is formed in 64 bits and the division drops the fraction: dmg 55 with an upgrade
    // of 10 gives 55 * 110 / 100 = 60.
    int64_t raised = static_cast<int64_t>(dmg) * (100 + n) / 100;
    raised = std::clamp<int64_t>(raised, std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max());
    dmg = static_cast<int>(raised);
    play_explosion_sound(object(), au, explore);
    debug_log(label(dmg));
    object().scene().destroy(&object(), 5);
    knock_back();
}

void bomb::update() {
    // Counting first lets the flash begin to fade in the same frame the window closes.
    count_window();
    fade_light();
}

void bomb::count_window() {
    count_live_window(time_life, is_exp);
}

void bomb::fade_light() {
    if (is_exp && li) li->intensity -= 0.2f;
}

void bomb::knock_back() {
    push_bodies(object(), radius, power);
}

void bomb::on_trigger_enter(const Contact& c) {
    create_once();
    if (is_exp || !exists(c.other)) return;
    SceneObject* other = c.other;
    if (other->tag == "Player") hurt_player(other, dmg, true);
    if (is_enemy_tag(other))
        hit_zombie_and_boss(other, trunc_to_int(dmg_scale_zombie * static_cast<float>(dmg)),
                            trunc_to_int(dmg_scale_boss * static_cast<float>(dmg)));
    debug_log("bomb");
}

}  // namespace zd
