/*
 * Each cue passes its own clip set and the one shared source to play_random_clip. A boss looks
 * this component up on its own object whenever it roars, dies or starts a rage.
 */
#include "enemies/sound_boss_zombie.h"

#include "enemies/voice.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"

namespace zd {

void sound_boss_zombie::fields(FieldVisitor& v) {
    v.field("sound_zombie", sound_zombie);
    v.field("sound_zombie_die", sound_zombie_die);
    v.field("sound_gorilla_rage", sound_gorilla_rage);
    v.field("sound_piggy_rage", sound_piggy_rage);
    v.field("sound_foxy_rage", sound_foxy_rage);
}

void sound_boss_zombie::start() {
    // Until this lookup has run the source is null, and play_random_clip drops the cue.
    sound = object().get<AudioSource>();
}

void sound_boss_zombie::sound_zom() {
    play_random_clip(sound, sound_zombie);
}
void sound_boss_zombie::sound_zom_die() {
    play_random_clip(sound, sound_zombie_die);
}
void sound_boss_zombie::sound_gorilla() {
    play_random_clip(sound, sound_gorilla_rage);
}
void sound_boss_zombie::sound_piggy() {
    play_random_clip(sound, sound_piggy_rage);
}
void sound_boss_zombie::sound_foxy() {
    play_random_clip(sound, sound_foxy_rage);
}

}  // namespace zd
