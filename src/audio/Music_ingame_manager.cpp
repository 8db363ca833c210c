/*
 * Plays one-shot sounds for a run through the audio source on the manager's own object. start
 * finds that source and publishes the manager through instance, so that other code can reach it;
 * the destructor withdraws it. The sound_ methods pass either a single clip to play or a list to
 * play_random, which picks one and calls play itself. A cue asked for before start is silent,
 * because au is still null.
 */
#include "audio/Music_ingame_manager.h"

#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"

namespace zd {

// Another manager may have taken over instance by now, so the pointer is cleared only if it still
// names this one.
Music_ingame_manager::~Music_ingame_manager() {
    if (instance == this) instance = nullptr;
}

void Music_ingame_manager::fields(FieldVisitor& v) {
    v.field("relax_time", relax_time);
    v.field("bullet_hit", bullet_hit);
    v.field("bullet_hit_ground", bullet_hit_ground);
    v.field("bullet_hit_ob", bullet_hit_ob);
    v.field("take_resource", take_resource);
    v.field("helicopter", helicopter);
    v.field("zombie_hit_player", zombie_hit_player);
    v.field("boss_coming", boss_coming);
    v.field("voice_helicopter", voice_helicopter);
    v.field("voice_die", voice_die);
    v.field("voice_newwave", voice_newwave);
    v.field("voice_spotter", voice_spotter);
}

// The two cues no behaviour calls, for the scene to bind if it wants them.
void Music_ingame_manager::methods(MethodVisitor& v) {
    v.method("sound_voice_die", [this] { sound_voice_die(); });
    v.method("sound_boss_coming", [this] { sound_boss_coming(); });
}

void Music_ingame_manager::start() {
    au = object().get<AudioSource>();
    instance = this;
}

void Music_ingame_manager::play(const AudioClip& clip) {
    if (au && clip) au->play_one_shot(clip);
}

void Music_ingame_manager::play_random(const std::vector<AudioClip>& clips) {
    if (clips.empty()) return;
    // The index relies on range leaving out its upper bound: three clips need 0, 1 or 2.
    play(clips[rng().range(0, static_cast<int>(clips.size()))]);
}

void Music_ingame_manager::sound_relax() {
    play(relax_time);
}
void Music_ingame_manager::sound_helicopter() {
    play(helicopter);
}
void Music_ingame_manager::sound_voice_heli() {
    play_random(voice_helicopter);
}
void Music_ingame_manager::sound_voice_die() {
    play_random(voice_die);
}
void Music_ingame_manager::sound_voice_new_wave() {
    play_random(voice_newwave);
}
void Music_ingame_manager::sound_voice_spotted() {
    play_random(voice_spotter);
}
void Music_ingame_manager::sound_hit() {
    play_random(bullet_hit);
}
void Music_ingame_manager::sound_take_resource() {
    play(take_resource);
}
void Music_ingame_manager::sound_boss_coming() {
    play(boss_coming);
}
void Music_ingame_manager::sound_hit_ground() {
    play_random(bullet_hit_ground);
}
void Music_ingame_manager::sound_hit_object() {
    play_random(bullet_hit_ob);
}
void Music_ingame_manager::sound_zombie_hit_player() {
    play_random(zombie_hit_player);
}

}  // namespace zd
