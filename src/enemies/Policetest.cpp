/*
 * Copies the fire pose's position onto the gun once at start, then each frame compares the clock
 * with a stored moment to decide on a log line.
 */
#include "enemies/Policetest.h"

#include "platform/anim/animation_controller.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"

namespace zd {

void Policetest::fields(FieldVisitor& v) {
    v.field("hand", hand);
    v.field("gun", gun);
    v.field("posfire", posfire);
    v.field("pos_nonfire", pos_nonfire);
    v.field("rate_fire", rate_fire);
}

void Policetest::methods(MethodVisitor& v) {
    v.method("setpos", [this] { setpos(); });
}

void Policetest::start() {
    ani = object().get<AnimationController>();
    if (exists(gun) && exists(posfire)) gun->set_position(posfire->position());
}

void Policetest::update() {
    calratefire();
}

// The rest pose; nothing calls it.
void Policetest::setpos() {
    if (exists(gun) && exists(pos_nonfire)) gun->set_position(pos_nonfire->position());
}

void Policetest::calratefire() {
    // `rate_fire` holds a moment, not an interval: loaded as 3, it keeps the log silent until the
    // clock passes 3 s, then follows the clock.
    if (time_since_start() > rate_fire) {
        rate_fire = time_since_start();
        debug_log("thats it");
    }
}

}  // namespace zd
