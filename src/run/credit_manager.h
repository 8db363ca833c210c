// The credits: one button back to the main menu.
#pragma once

#include "platform/scene/behaviour.h"

namespace zd {

class credit_manager : public Behaviour {
  public:
    const char* type_name() const override { return "credit_manager"; }
    void methods(MethodVisitor& v) override;

    void click_quit();
};

}  // namespace zd
