// A boss's voice: roars while it chases, a cry when it dies, and the rage roar of each kind,
// each a random clip played once on the boss's own source over whatever already plays there.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class sound_boss_zombie : public Behaviour {
  public:
    const char* type_name() const override { return "sound_boss_zombie"; }
    void fields(FieldVisitor& v) override;
    void start() override;

    Ref<AudioSource> sound;
    std::vector<AudioClip> sound_zombie;
    std::vector<AudioClip> sound_zombie_die;
    std::vector<AudioClip> sound_gorilla_rage;
    std::vector<AudioClip> sound_piggy_rage;
    std::vector<AudioClip> sound_foxy_rage;

    void sound_zom();
    void sound_zom_die();
    void sound_gorilla();
    void sound_piggy();
    void sound_foxy();
};

}  // namespace zd
