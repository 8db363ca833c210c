// The medical box: heals a wounded player. It waits under a player at full health and is taken
// as soon as he is hurt while still standing on it.
#pragma once

#include "platform/scene/behaviour.h"

namespace zd {

class health : public Behaviour {
  public:
    const char* type_name() const override { return "health"; }
    void fields(FieldVisitor& v) override;
    void on_trigger_stay(const Contact& c) override;

    int hp_box = 0;  // health points before the upgrade bonus
};

}  // namespace zd
