#include "pickups/health.h"

#include "pickups/pickup_common.h"
#include "platform/scene/fields.h"
#include "platform/services.h"
#include "player/Player.h"
#include "progress/prefs_keys.h"
#include "progress/stored_ranges.h"
#include "run/saturating.h"

namespace zd {

void health::fields(FieldVisitor& v) {
    v.field("hp_box", hp_box);
}

// The player's own frame caps health at its maximum.
void health::on_trigger_stay(const Contact& c) {
    if (!touched_by_player(c) || !Player::instance) return;
    Player& p = *Player::instance;
    if (!(p.max_hp > p.curr_hp)) return;
    int bonus = prefs_keys::read_progress(prefs(), prefs_keys::hp_box);
    // In 64 bits: a stored bonus near the int limit must not wrap negative.
    p.curr_hp += static_cast<float>(add_saturated(hp_box, int64_t{hp_box} * bonus / 100));
    cue_take_resource();
    remove_pickup(*this);
}

}  // namespace zd
