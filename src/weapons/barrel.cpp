#include "weapons/barrel.h"

#include "platform/scene/scene.h"
#include "weapons/bomb.h"

namespace zd {

void barrel::fields(FieldVisitor& v) {
    v.field("bomb", bomb);
    v.field("time_hit", time_hit);
}

void barrel::on_trigger_enter(const Contact& c) {
    explode_on(c.other);
}

// A bullet or a blast sets the barrel off, once: barrels in each other's blasts go off in turn.
void barrel::explode_on(const SceneObject* other) {
    if (!exists(other) || time_hit != 0) return;
    if (other->tag != "bullet" && other->tag != "explosion") return;
    Scene& scene = object().scene();
    scene.instantiate(bomb, object().position(), Quat::euler(explosion_euler()));
    scene.destroy(&object());
    time_hit += 1;
}

}  // namespace zd
