// Marks the first-person camera. It has no fields and does nothing of its own.
#pragma once

#include "platform/scene/behaviour.h"

namespace zd {

class cam : public Behaviour {
  public:
    const char* type_name() const override { return "cam"; }
};

}  // namespace zd
