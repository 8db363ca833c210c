/*
 * Hands the scene's source and one of two clip sets to play_random_clip, so a cue without a source
 * or clips stays silent.
 */
#include "enemies/enemy_sound.h"

#include "enemies/voice.h"
#include "platform/scene/fields.h"
#include "platform/services.h"

namespace zd {

void enemy_sound::fields(FieldVisitor& v) {
    v.field("sound", sound);
    v.field("sound_gun", sound_gun);
    v.field("sound_scream", sound_scream);
}

void enemy_sound::sound_fire() {
    play_random_clip(sound, sound_gun);
}
void enemy_sound::sound_scream_enemy() {
    play_random_clip(sound, sound_scream);
}

}  // namespace zd
