#include "weapons/explosion_gorilla.h"

#include "platform/services.h"
#include "weapons/explosion_common.h"
#include "weapons/targets.h"

namespace zd {

void explosion_gorilla::fields(FieldVisitor& v) {
    v.field("dmg", dmg);
    v.field("au", au);
    v.field("explore", explore);
    v.field("time_life", time_life);
    v.field("is_exp", is_exp);
    v.field("radius", radius);
    v.field("power", power);
}

void explosion_gorilla::start() {
    create_once();
}

// The boss's blast is not raised by the player's upgrade; it pushes the bodies around it as it
// goes off.
void explosion_gorilla::create_once() {
    if (created_) return;
    created_ = true;
    play_explosion_sound(object(), au, explore);
    debug_log(label(dmg));
    object().scene().destroy(&object(), 5);
    knock_back();
}

void explosion_gorilla::update() {
    count_window();
}

void explosion_gorilla::count_window() {
    count_live_window(time_life, is_exp);
}

void explosion_gorilla::knock_back() {
    push_bodies(object(), radius, power);
}

void explosion_gorilla::on_trigger_enter(const Contact& c) {
    create_once();
    if (!is_exp && exists(c.other) && c.other->tag == "Player") hurt_player(c.other, dmg, true);
}

}  // namespace zd
