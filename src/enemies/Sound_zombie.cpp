#include "enemies/Sound_zombie.h"

#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"

namespace zd {

namespace {

void play_random(AudioSource* source, const std::vector<AudioClip>& clips) {
    if (!source || clips.empty()) return;
    source->play_one_shot(clips[rng().range(0, static_cast<int>(clips.size()))]);
}

}  // namespace

void Sound_zombie::fields(FieldVisitor& v) {
    v.field("sound_zombie", sound_zombie);
    v.field("sound_zombie_die", sound_zombie_die);
}

void Sound_zombie::start() {
    sound = object().get<AudioSource>();
}

void Sound_zombie::sound_zom() {
    play_random(sound, sound_zombie);
}
void Sound_zombie::sound_zom_die() {
    play_random(sound, sound_zombie_die);
}

}  // namespace zd
