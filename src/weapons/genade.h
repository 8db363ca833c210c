// The thrown hand grenade: after its fuse it leaves an explosion and removes itself, once.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"
#include "platform/scene/object_template.h"

namespace zd {

class genade : public Behaviour {
  public:
    float time_life = 0;
    int time_hit = 0;
    ObjectTemplate bomb;

    const char* type_name() const override { return "genade"; }
    void fields(FieldVisitor& v) override;
    void update() override;

    void genade_trigger();
};

}  // namespace zd
