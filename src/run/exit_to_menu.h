// An exit zone in a map: the player walking into it goes back to the main menu, without the run
// being counted.
#pragma once

#include "platform/scene/behaviour.h"

namespace zd {

class exit_to_menu : public Behaviour {
  public:
    const char* type_name() const override { return "exit_to_menu"; }
    void on_trigger_enter(const Contact& c) override;
};

}  // namespace zd
