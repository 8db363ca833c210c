// The ammunition box: tops up the reserve of the gun in the player's hand by a share of that
// gun's full reserve. Ignored while the knife is held; it reacts to stepping onto it only.
#pragma once

#include "platform/scene/behaviour.h"

namespace zd {

class Ammo : public Behaviour {
  public:
    const char* type_name() const override { return "Ammo"; }
    void fields(FieldVisitor& v) override;
    void on_trigger_enter(const Contact& c) override;

    int ammo_box = 0;  // percent of the held gun's max_capital_ammo
};

}  // namespace zd
