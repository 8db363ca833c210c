#include "weapons/knife.h"

#include "platform/services.h"
#include "player/Player.h"
#include "player/mobile_control.h"
#include "weapons/targets.h"

namespace zd {

void knife::fields(FieldVisitor& v) {
    v.field("first_fire", first_fire);
    v.field("second_fire", second_fire);
    v.field("is_fire", is_fire);
    v.field_at_least("dmg", dmg, 0);
    v.field("s", s);
    v.field("time_sound_atk", time_sound_atk);
    v.field("curr_time_sound_atk", curr_time_sound_atk);
    v.field("is_sound_atk", is_sound_atk);
    v.field("sound_knife", sound_knife);
}

void knife::start() {
    s = object().get<AudioSource>();
}

// The delayed swing sound runs every frame, after the window step, so each (re)started swing is
// heard `time_sound_atk` seconds in.
void knife::update() {
    atk_knife();
    control_sound();
}

void knife::atk_knife() {
    Player* p = Player::instance;
    if (!p) return;
    if (!p->is_atk && !p->isrun && !p->is_reload && !p->is_swapping &&
        mobile_control::is_mobile_fire) {
        first_fire = time_since_start();
        is_fire = true;
        is_sound_atk = true;
    }
    if (!is_fire) return;
    p->is_meele_atk = true;
    if (time_since_start() - first_fire >= second_fire) {
        p->is_meele_atk = false;
        is_fire = false;
        p->is_atk = false;
    }
}

void knife::sound_atk() {
    if (!s || sound_knife.empty()) return;
    s->play_one_shot(sound_knife[rng().range(0, static_cast<int>(sound_knife.size()))]);
}

void knife::control_sound() {
    if (!is_fire) {
        curr_time_sound_atk = 0;
        is_sound_atk = false;
        return;
    }
    if (!is_sound_atk) return;
    curr_time_sound_atk += delta_time();
    if (curr_time_sound_atk >= time_sound_atk) {
        sound_atk();
        curr_time_sound_atk = 0;
        is_sound_atk = false;
    }
}

// Each entry of an enemy's collider into the blade while the window is open is one hit.
void knife::on_trigger_enter(const Contact& c) {
    if (!is_fire || !exists(c.other) || !is_enemy_tag(c.other)) return;
    sound_atk();
    hit_enemies(c.other, dmg);
}

}  // namespace zd
