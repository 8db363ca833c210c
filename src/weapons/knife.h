// The slot 1 melee weapon. Holding the fire control opens a damage window that stays open
// `second_fire` seconds after release; every zombie or police enemy whose collider enters the
// blade's volume meanwhile takes `dmg` once per entry.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"
#include "platform/scene/object_ref.h"

namespace zd {

class knife : public Behaviour {
  public:
    float first_fire = 0;
    float second_fire = 0;
    bool is_fire = false;
    int dmg = 0;
    Ref<AudioSource> s;
    float time_sound_atk = 0;
    float curr_time_sound_atk = 0;
    bool is_sound_atk = false;
    std::vector<AudioClip> sound_knife;

    const char* type_name() const override { return "knife"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void on_trigger_enter(const Contact& c) override;

    void atk_knife();
    void sound_atk();
    void control_sound();
};

}  // namespace zd
