#include "pickups/box_genade.h"

#include "pickups/pickup_common.h"
#include "platform/scene/fields.h"
#include "player/Player.h"
#include "run/saturating.h"

namespace zd {

void box_genade::fields(FieldVisitor& v) {
    v.field("quantity", quantity);
}

// The whole box goes in; the player's own frame brings a count above the maximum back down.
void box_genade::on_trigger_stay(const Contact& c) {
    if (!touched_by_player(c) || !Player::instance) return;
    Player& p = *Player::instance;
    if (p.quantity_genade >= p.max_quantity_genade) return;
    add_to(p.quantity_genade, quantity);
    cue_take_resource();
    remove_pickup(*this);
}

}  // namespace zd
