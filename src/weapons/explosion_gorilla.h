// The gorilla boss's blast: hurts and stuns the player only, and pushes the bodies around it.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"
#include "platform/scene/object_ref.h"

namespace zd {

class explosion_gorilla : public Behaviour {
  public:
    int dmg = 0;
    Ref<AudioSource> au;
    std::vector<AudioClip> explore;
    float time_life = 0;
    bool is_exp = false;
    float radius = 5;
    float power = 10;

    const char* type_name() const override { return "explosion_gorilla"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void on_trigger_enter(const Contact& c) override;

    void knock_back();
    // The creation steps, once: at the creation hook, or at the first contact if the blast's
    // first physics step comes before it, so that contact already sees the raised damage.
    void create_once();
    void count_window();

  private:
    bool created_ = false;
};

}  // namespace zd
