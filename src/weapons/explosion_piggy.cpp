/*
 * Runs a blast that harms by contact alone. Whichever comes first, start or a contact, plays the
 * sound and books the removal 5 seconds later; update counts down the window, and once is_exp is
 * set contacts do no more harm.
 */
#include "weapons/explosion_piggy.h"

#include "platform/services.h"
#include "weapons/explosion_common.h"
#include "weapons/targets.h"

namespace zd {

void explosion_piggy::fields(FieldVisitor& v) {
    v.field_at_least("dmg", dmg, 0);
    v.field("au", au);
    v.field("explore", explore);
    v.field_at_least("time_life", time_life, 0);
    v.field("is_exp", is_exp);
}

void explosion_piggy::start() {
    create_once();
}

void explosion_piggy::create_once() {
    if (created_) return;
    created_ = true;
    play_explosion_sound(object(), au, explore);
    debug_log(label(dmg));
    object().scene().destroy(&object(), 5);
}

void explosion_piggy::update() {
    count_window();
}

void explosion_piggy::count_window() {
    count_live_window(time_life, is_exp);
}

// The piggy's blast pushes nothing.
void explosion_piggy::knock_back() {}

void explosion_piggy::on_trigger_enter(const Contact& c) {
    create_once();
    if (is_exp || !exists(c.other)) return;
    SceneObject* other = c.other;
    if (other->tag == "Player") hurt_player(other, dmg, false);
    // With a dmg of 30 the player's call gets 30 and an enemy's gets 60 for either kind.
    if (is_enemy_tag(other)) hit_zombie_and_boss(other, 2 * dmg, 2 * dmg);
    debug_log("bomb");
}

}  // namespace zd
