// An explosive barrel: a bullet or a blast reaching it leaves an explosion in its place, once, so
// barrels standing in each other's blasts go off in a chain.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"
#include "platform/scene/object_template.h"

namespace zd {

class barrel : public Behaviour {
  public:
    ObjectTemplate bomb;
    int time_hit = 0;

    const char* type_name() const override { return "barrel"; }
    void fields(FieldVisitor& v) override;
    void on_trigger_enter(const Contact& c) override;

    void explode_on(const SceneObject* other);
};

}  // namespace zd
