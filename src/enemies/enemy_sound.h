// The police's voice, also the roaming zombie's: gunshots and screams, each a random clip played
// once on the source the scene gives it.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"
#include "run/zombie_pool.h"

namespace zd {

class enemy_sound : public Behaviour, public Renewable {
  public:
    const char* type_name() const override { return "enemy_sound"; }
    void fields(FieldVisitor& v) override;
    std::unique_ptr<KeptState> keep_as_made() override { return keep_copy(*this); }

    Ref<AudioSource> sound;  // set by the scene, never looked up
    std::vector<AudioClip> sound_gun;
    std::vector<AudioClip> sound_scream;

    void sound_fire();
    void sound_scream_enemy();
};

}  // namespace zd
