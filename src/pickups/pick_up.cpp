/*
 * Turns the player's first contact into one more unit on the run tally that index selects, then
 * destroys the object.
 */
#include "pickups/pick_up.h"

#include "pickups/pickup_common.h"
#include "platform/scene/fields.h"
#include "run/endgame.h"
#include "run/saturating.h"

namespace zd {

void pick_up::fields(FieldVisitor& v) {
    v.field("index", index);
}

// Any other index gives nothing, but the pick-up goes all the same.
void pick_up::on_trigger_enter(const Contact& c) {
    if (!touched_by_player(c)) return;
    switch (index) {
        case 1:
            // The tallies live in endgame, not in this object, so they outlast its removal below.
            add_to(endgame::potion1, 1);
            break;
        case 2:
            add_to(endgame::potion2, 1);
            break;
        case 3:
            add_to(endgame::pill, 1);
            break;
        case 4:
            add_to(endgame::dna, 1);
            break;
        default:
            break;
    }
    remove_pickup(*this);
}

}  // namespace zd
