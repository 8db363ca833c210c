/*
 * Halves the player's vitals as training begins. start finds the player and sets the health; the
 * first update then sets health and battery together, and is_dmg keeps later frames from repeating
 * it.
 */
#include "run/traning_manager.h"

#include "platform/scene/fields.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "player/Player.h"

namespace zd {

void traning_manager::fields(FieldVisitor& v) {
    v.field("p", p);
    v.field("is_dmg", is_dmg);
}

void traning_manager::start() {
    is_dmg = false;
    Player* player = current_scene().find_behaviour<Player>();
    p = player ? &player->object() : nullptr;
    if (player) player->curr_hp = player->max_hp / 2;
}

void traning_manager::update() {
    if (!is_dmg) half_vitals();
}

void traning_manager::half_vitals() {
    Player* player = exists(p) ? p->get<Player>() : nullptr;
    if (player) {
        player->curr_hp = player->max_hp / 2;
        player->curr_batt = player->max_batt / 2;
    }
    // Set with or without a player, so the step is tried once per start.
    is_dmg = true;
}

}  // namespace zd
