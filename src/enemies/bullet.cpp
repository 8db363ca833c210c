#include "enemies/bullet.h"

#include "platform/physics/physics.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "player/Player.h"

namespace zd {

void bullet::fields(FieldVisitor& v) {
    v.field("dmg", dmg);
}

void bullet::start() {
    rb_bullet = object().get<RigidBody>();
    if (rb_bullet) rb_bullet->set_continuous(true);
}

void bullet::on_trigger_enter(const Contact& c) {
    if (exists(c.other) && c.other->tag == "Player") {
        debug_log("HIT");
        if (Player* p = c.other->get<Player>()) p->takedmg(dmg);
    }
    current_scene().destroy(&object());
}

}  // namespace zd
