// A player bullet: flies for `time_life` seconds, damages the zombies and police it passes
// through, may pierce `max_hit_time` - 1 targets, shows impact effects ahead on its path, and
// then rests in its gun's pool until it is fired again.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"
#include "platform/scene/object_template.h"

namespace zd {

class fps_bullet : public Behaviour {
  public:
    float time_fire = 0;
    float time_life = 0;
    float dmg = 0;
    ObjectTemplate partical_hit;    // where the path meets a zombie
    ObjectTemplate partical_light;  // where the path meets ground or scenery
    int hit_time = 0;
    int max_hit_time = 1;

    const char* type_name() const override { return "fps_bullet"; }
    void fields(FieldVisitor& v) override;
    void awake() override;
    void update() override;
    void on_active_changed(bool active) override;
    void on_trigger_enter(const Contact& c) override;

    void check_blood();
    void check_hit_time();

    // Set-up of a freshly made bullet object: the damage upgrade, applied once.
    void apply_upgrade();
    // A bullet handed out by its pool starts a new flight.
    void on_fired();

  private:
    bool upgraded_ = false;
};

}  // namespace zd
