/*
 * Plays a random clip from one of two lists on the audio source that `start` looks up.
 */
#include "enemies/Sound_zombie.h"

#include "enemies/voice.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"

namespace zd {

void Sound_zombie::fields(FieldVisitor& v) {
    v.field("sound_zombie", sound_zombie);
    v.field("sound_zombie_die", sound_zombie_die);
}

void Sound_zombie::start() {
    sound = object().get<AudioSource>();
}

void Sound_zombie::sound_zom() {
    play_random_clip(sound, sound_zombie);
}
// `Normal_zombie` calls this from `give_rewards`, which `is_give_meat` keeps from running twice.
void Sound_zombie::sound_zom_die() {
    play_random_clip(sound, sound_zombie_die);
}

}  // namespace zd
