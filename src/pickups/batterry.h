// The battery: charges the night-vision goggles by a share of the full charge. Taken even when
// the goggles are full, so the charge can go past the maximum.
#pragma once

#include "platform/scene/behaviour.h"

namespace zd {

class batterry : public Behaviour {
  public:
    const char* type_name() const override { return "batterry"; }
    void fields(FieldVisitor& v) override;
    void on_trigger_stay(const Contact& c) override;

    int power_batt = 0;  // percent of the player's max_batt
};

}  // namespace zd
