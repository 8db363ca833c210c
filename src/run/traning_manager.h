// The training ground: the player starts with half health and half battery, so that the medical
// boxes and batteries lying around have something to do.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class traning_manager : public Behaviour {
  public:
    const char* type_name() const override { return "traning_manager"; }
    void fields(FieldVisitor& v) override;

    void start() override;
    void update() override;

    Ref<SceneObject> p;   // the player
    bool is_dmg = false;  // the first-frame adjustment is done

    void half_vitals();
};

}  // namespace zd
