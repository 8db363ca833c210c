#include "enemies/enemy_sound.h"

#include "platform/scene/fields.h"
#include "platform/services.h"

namespace zd {

namespace {

void play_random(AudioSource* source, const std::vector<AudioClip>& clips) {
    if (!source || clips.empty()) return;
    source->play_one_shot(clips[rng().range(0, static_cast<int>(clips.size()))]);
}

}  // namespace

void enemy_sound::fields(FieldVisitor& v) {
    v.field("sound", sound);
    v.field("sound_gun", sound_gun);
    v.field("sound_scream", sound_scream);
}

void enemy_sound::sound_fire() {
    play_random(sound, sound_gun);
}
void enemy_sound::sound_scream_enemy() {
    play_random(sound, sound_scream);
}

}  // namespace zd
