#include "pickups/batterry.h"

#include "pickups/pickup_common.h"
#include "platform/scene/fields.h"
#include "platform/services.h"
#include "platform/text.h"
#include "player/Player.h"
#include "progress/prefs_keys.h"
#include "progress/stored_ranges.h"
#include "run/saturating.h"

namespace zd {

void batterry::fields(FieldVisitor& v) {
    v.field("power_batt", power_batt);
}

void batterry::on_trigger_stay(const Contact& c) {
    if (!touched_by_player(c) || !Player::instance) return;
    Player& p = *Player::instance;
    int bonus = prefs_keys::read_progress(prefs(), prefs_keys::power_battery);
    // The sum in 64 bits: a stored bonus near the int limit must not wrap negative.
    float charge = p.max_batt * static_cast<float>(int64_t{power_batt} + int64_t{bonus}) / 100.0f;
    p.curr_batt += static_cast<float>(trunc_to_int(charge));
    cue_take_resource();
    remove_pickup(*this);
}

}  // namespace zd
