// A resource lying in the map: one potion, pill or DNA sample for the run's tallies, which
// become the player's resources when the run ends. Collected silently.
#pragma once

#include "platform/scene/behaviour.h"

namespace zd {

class pick_up : public Behaviour {
  public:
    const char* type_name() const override { return "pick_up"; }
    void fields(FieldVisitor& v) override;
    void on_trigger_enter(const Contact& c) override;

    int index = 0;  // 1 potion 1, 2 potion 2, 3 pill, 4 DNA
};

}  // namespace zd
