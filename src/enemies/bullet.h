// A police bullet: any contact of its trigger volume ends it (back to its pool); a contact with
// the player first hurts the player by `dmg`.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class RigidBody;

class bullet : public Behaviour {
  public:
    const char* type_name() const override { return "bullet"; }
    void fields(FieldVisitor& v) override;

    void awake() override;
    void start() override;
    void on_trigger_enter(const Contact& c) override;

    int dmg = 0;

  private:
    Ref<RigidBody> rb_bullet;
};

}  // namespace zd
