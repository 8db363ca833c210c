// The grenade box: hands grenades to a player who carries fewer than the most he can hold. It
// waits under a player with a full belt and is taken once he has thrown one.
#pragma once

#include "platform/scene/behaviour.h"

namespace zd {

class box_genade : public Behaviour {
  public:
    const char* type_name() const override { return "box_genade"; }
    void fields(FieldVisitor& v) override;
    void on_trigger_stay(const Contact& c) override;

    int quantity = 0;  // grenades given
};

}  // namespace zd
