// A zombie's voice: roars while it chases and a cry when it dies, each a random clip played once
// on the zombie's own source over whatever already plays there.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"
#include "run/zombie_pool.h"

namespace zd {

class Sound_zombie : public Behaviour, public Renewable {
  public:
    const char* type_name() const override { return "Sound_zombie"; }
    void fields(FieldVisitor& v) override;
    std::unique_ptr<KeptState> keep_as_made() override { return keep_copy(*this); }
    void start() override;

    Ref<AudioSource> sound;
    std::vector<AudioClip> sound_zombie;
    std::vector<AudioClip> sound_zombie_die;

    void sound_zom();
    void sound_zom_die();
};

}  // namespace zd
