// The explosion of grenades and barrels: plays its sound, hurts what enters its blast volume
// while its short window is live, pushes the bodies around it once, fades its flash and removes
// itself after 5 seconds.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"
#include "platform/scene/object_ref.h"

namespace zd {

class Light;

class bomb : public Behaviour {
  public:
    int dmg = 0;
    Ref<AudioSource> au;
    std::vector<AudioClip> explore;
    float time_life = 0;
    bool is_exp = false;
    Ref<Light> li;
    float dmg_scale_zombie = 1;
    float dmg_scale_boss = 1;
    float radius = 5;
    float power = 10;

    const char* type_name() const override { return "bomb"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void on_trigger_enter(const Contact& c) override;

    void knock_back();
    // The creation steps, once: at the creation hook, or at the first contact if the blast's
    // first physics step comes before it, so that contact already sees the raised damage.
    void create_once();
    // Frame steps.
    void count_window();
    void fade_light();

  private:
    bool created_ = false;
};

// The explosion rotation: upright about the x axis.
Vec3 explosion_euler();

}  // namespace zd
