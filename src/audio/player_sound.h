// The player's own sound cues (footsteps, perks, skills, night vision, weapon swap, aiming),
// all played on the player's audio source, layered over whatever it already plays. Paces the
// footsteps and the zombie ambience by itself every frame.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"
#include "platform/scene/object_ref.h"

namespace zd {

class player_sound : public Behaviour {
  public:
    const char* type_name() const override { return "player_sound"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void on_detach() override;

    std::vector<AudioClip> sound_footstep;
    float x = 0;
    float y = 0;
    Ref<SceneObject> player;
    Ref<AudioSource> sound;
    float first_footstep = 0;
    float second_footstep = 0;

  private:
    float rate = 0;  // the current least interval between footsteps

  public:
    float rate_walk_footstep = 0;
    float rate_run_footstep = 0;
    std::vector<AudioClip> zombiesound;
    float first_zombiesound = 0;
    float second_zombiesound = 0;
    float rate_zombie_sound = 0;
    float min_rate_zombiesound = 0;
    float max_rate_zombiesound = 0;
    AudioClip rage;
    AudioClip regen;
    AudioClip revive;
    AudioClip invi;
    static inline player_sound* instance = nullptr;
    AudioClip night_vision;
    AudioClip swap_gun;
    AudioClip aim_gun;
    Ref<SceneObject> joystick;  // carries the movement joystick
    AudioClip skill_s1;

    void sound_step();
    void sound_zombie();
    void sound_night_vision();
    void sound_swap_gun();
    void sound_aim_gun();
    void sound_rage();
    void sound_regen();
    void sound_invi();
    void sound_revive();
    void use_s1();

    float current_rate() const { return rate; }
};

}  // namespace zd
