// The fight's music: its source's loop plays while a day's zombies come and fades out over
// `fade_seconds` when a rest begins (the rest has its own music, Music_ingame_manager's
// relax_time), coming back when the next day starts.
#pragma once

#include "platform/audio/audio.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class fight_music : public Behaviour {
  public:
    const char* type_name() const override { return "fight_music"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void update() override;

    Ref<AudioSource> source;  // plays the loop (set in the scene; its volume is the top)
    float fade_seconds = 2;
    float level = 0;  // 0 silent .. 1 the source's full volume

  private:
    float full_volume_ = 1;
};

}  // namespace zd
