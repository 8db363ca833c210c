/*
 * Exposes the five base statistics to the visitor under their member names.
 */
#include "player/Player_Stat.h"

namespace zd {

void Player_Stat::fields(FieldVisitor& v) {
    v.field("hp", hp);
    v.field("stamina", stamina);
    v.field("dmg", dmg);
    v.field("speed_run", speed_run);
    v.field("hungry", hungry);
}

}  // namespace zd
