// The world and announcer cues of a run: rest music, the supply helicopter, radio voices, bullet
// impacts, collected supplies and zombie blows. Every cue plays its clip once on the manager's
// own source, layered over whatever already plays there.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class Music_ingame_manager : public Behaviour {
  public:
    ~Music_ingame_manager() override;
    const char* type_name() const override { return "Music_ingame_manager"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void start() override;

    static inline Music_ingame_manager* instance = nullptr;
    Ref<AudioSource> au;
    AudioClip relax_time;
    std::vector<AudioClip> bullet_hit;
    std::vector<AudioClip> bullet_hit_ground;
    std::vector<AudioClip> bullet_hit_ob;
    AudioClip take_resource;
    AudioClip helicopter;
    std::vector<AudioClip> zombie_hit_player;
    AudioClip boss_coming;
    std::vector<AudioClip> voice_helicopter;
    std::vector<AudioClip> voice_die;
    std::vector<AudioClip> voice_newwave;
    std::vector<AudioClip> voice_spotter;

    void sound_relax();
    void sound_helicopter();
    void sound_voice_heli();
    void sound_voice_die();
    void sound_voice_new_wave();
    void sound_voice_spotted();
    void sound_hit();
    void sound_take_resource();
    void sound_boss_coming();
    void sound_hit_ground();
    void sound_hit_object();
    void sound_zombie_hit_player();

  private:
    void play(const AudioClip& clip);
    // A clip drawn uniformly from the array; an empty array stays silent.
    void play_random(const std::vector<AudioClip>& clips);
};

}  // namespace zd
