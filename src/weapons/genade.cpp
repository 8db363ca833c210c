#include "weapons/genade.h"

#include "platform/services.h"
#include "weapons/bomb.h"

namespace zd {

void genade::fields(FieldVisitor& v) {
    v.field("time_life", time_life);
    v.field("time_hit", time_hit);
    v.field("bomb", bomb);
}

void genade::update() {
    genade_trigger();
}

// The fuse: one explosion, however long the grenade object outlives it.
void genade::genade_trigger() {
    time_life -= delta_time();
    if (time_life <= 0 && time_hit == 0) {
        Scene& scene = object().scene();
        scene.instantiate(bomb, object().position(), Quat::euler(explosion_euler()));
        scene.destroy(&object());
        time_hit += 1;
    }
}

}  // namespace zd
