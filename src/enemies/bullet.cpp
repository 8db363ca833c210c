#include "enemies/bullet.h"

#include "platform/physics/physics.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "player/Player.h"
#include "weapons/effect_pool.h"

namespace zd {

void bullet::fields(FieldVisitor& v) {
    v.field_at_least("dmg", dmg, 0);
}

// A bullet is fast enough to pass through the player between two physics steps: it sweeps its
// path from its very first step, before its creation hook has run.
void bullet::awake() {
    if (RigidBody* rb = object().get<RigidBody>()) rb->set_continuous(true);
}

void bullet::start() {
    rb_bullet = object().get<RigidBody>();
}

void bullet::on_trigger_enter(const Contact& c) {
    if (exists(c.other) && c.other->tag == "Player") {
        debug_log("HIT");
        if (Player* p = c.other->get<Player>()) p->takedmg(dmg);
    }
    put_away(object());
}

}  // namespace zd
